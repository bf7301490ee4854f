#pragma once
// What a planner would trip over in a run, order by order, shown by the preview before
// anything is written: no coordinates or postal code, zero weight or volume, an empty
// address, a customer never sent to this planner, an order already sent.
#include "common/LinhasGrade.h"

#include <QList>
#include <QString>

namespace rot
{

class Database;

struct AvisoExportacao {
    qlonglong pedido = 0;
    qlonglong cliente = 0;
    QString aviso;
};

// The warnings of the ticked rows (in their order, several per order when it has
// several). Reads only.
QList<AvisoExportacao> avisosExportacao(Database& db, const LinhasGrade& marcadas);

} // namespace rot
