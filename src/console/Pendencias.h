#pragma once
// The orders of a period that did not go through, each with its reason and what to do:
// the workbench a user opens to ask "why did these orders not get a route?". The reason
// codes are stable (scheduled jobs read them from the batch tool's csv):
//   SEFAZ_BLOQUEADO      the customer is blocked at the state tax registry
//   RECUSADO_NO_RETORNO  the last return that met the order refused it (its reason)
//   ENVIADO_SEM_ROTA     sent more than N days ago and still in no romaneio
//   PESO_ZERO            pending with no weight to plan by
//   QUANTIDADE_ZERO      pending with no quantity
#include "common/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace rot
{

struct FiltroPendencias {
    qlonglong empresa = 0;
    QDate dataInicial; // the lists' period (by the company's order date)
    QDate dataFinal;
    int diasSemRota = 2; // a sent order older than this without a romaneio is a problem
};

struct Pendencia {
    QString codigo; // the reason's stable code
    QString motivo; // the reason, for people
    qlonglong pedido = 0;
    QString cliente;
    QString detalhe; // what the reason found (the return's refusal, the file and date sent)
    QString acao; // what to do
};

// Grouped by reason in the order above, by order within a reason.
QList<Pendencia> abrePendencias(Database& db, const FiltroPendencias& filtro);

} // namespace rot
