#pragma once
// One problem found by an import run, as RETORNO_ROTEIRIZADOR_INCONSIS holds it and the
// importer window lists it. Order 0: a problem of the route (vehicle, toll expense).
#include <QDateTime>
#include <QList>
#include <QString>

namespace rot::retorno
{

struct Inconsistencia {
    qlonglong id = 0; // ID_INCONSISTENCIA, drawn from its sequence
    qlonglong romaneio = 0; // the romaneio being built (it may have been rolled back)
    qlonglong pedido = 0;
    QString descricao;
    qlonglong empresa = 0;
    QDateTime dataImportacao;
    QString placa;
};

} // namespace rot::retorno
