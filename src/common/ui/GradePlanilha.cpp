#include "common/ui/GradePlanilha.h"

#include "common/planilha/ModeloPlanilha.h"
#include "common/planilha/Planilha.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace rot::ui
{

namespace
{

// Spreadsheet width in characters of the spreadsheet's digit, for a column as wide in
// pixels as the grid's: as many of the grid's digits fit in either.
double caracteresDaLargura(int pixels, double larguraDigito)
{
    constexpr double margem = 5; // the cell's padding, which holds no text
    return std::clamp((pixels - margem) / larguraDigito, 1.0, 255.0);
}

} // namespace

void copiaGradeParaPlanilha(const QTableView& grade, Planilha& planilha)
{
    QAbstractItemModel* modelo = grade.model();
    if (!modelo)
        return;
    const QModelIndex raiz = grade.rootIndex();
    // Lists that load their rows in pieces are read to the end: the file holds them all.
    while (modelo->canFetchMore(raiz))
        modelo->fetchMore(raiz);

    const QHeaderView* cabecalho = grade.horizontalHeader();
    const double larguraDigito = std::max(1.0, QFontMetricsF(grade.font()).horizontalAdvance(u'0'));
    QList<ColunaPlanilha> colunas;
    for (int visual = 0; visual < cabecalho->count(); ++visual) {
        const int secao = cabecalho->logicalIndex(visual);
        if (secao < 0 || grade.isColumnHidden(secao))
            continue;
        colunas.append(
            { .secao = secao, .largura = caracteresDaLargura(grade.columnWidth(secao), larguraDigito) });
    }
    // The view's filter and sort come with its model; the root is the whole list.
    copiaModeloParaPlanilha(*modelo, colunas, planilha);
}

} // namespace rot::ui
