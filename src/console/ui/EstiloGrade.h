#pragma once
// The console's grid style "Default" ("Windows Standard"): Verdana 8 pt, white content
// with even rows in F1F0ED, khaki headers, and a navy selection with white text that
// stays navy when the grid loses the focus.
#include <QColor>

class QTableView;

namespace rot::ui
{

struct EstiloGrade {
    static QColor corCabecalho() { return QColor(0xDE, 0xDE, 0xBC); }
    static QColor corSelecao() { return QColor(0x0A, 0x24, 0x6A); }
    static QColor corTextoSelecao() { return QColor(Qt::white); }
};

void aplicaEstiloDefault(QTableView& grade);

} // namespace rot::ui
