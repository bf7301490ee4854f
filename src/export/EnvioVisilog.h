#pragma once
// The Visilog branch of an order export (layout 2): the ticked orders, and the customers
// Visilog must learn of, go out as two workbooks per run, customers first; what went out
// is then recorded (customers in CLIENTE_INTEGRACAO, orders in PEDIDO_INTEGRACAO) under
// the workbook's name, and the run ends with "Arquivo gerado com sucesso!".
//
// The run is all or nothing: both workbooks are published before the records (customers
// and orders in one transaction) are committed. A workbook that cannot be saved, or a
// recording that fails, takes back the workbook already published and records nothing,
// and the user is told so; the customers and orders go out again with the next run.
// With no ticked row nothing happens and nothing is said.
#include "common/db/Database.h"
#include "common/Interacao.h"
#include "common/LinhasGrade.h"
#include "export/ArquivoRoteirizador.h"

#include <functional>
#include <QHash>
#include <QList>
#include <QString>

namespace rot
{

struct ResultadoVisilog {
    int pedidos = 0; // ticked orders
    int clientes = 0; // customers put in the customers workbook
    // Generated only when the run went through (and, for the customers, when there was
    // a customer to send).
    ArquivoRoteirizador planilhaClientes;
    ArquivoRoteirizador planilhaPedidos;
};

// Q_VerificaClienteIntegrado for many customers at once: SITUACAO_INTEGRACAO of each
// customer that has a CLIENTE_INTEGRACAO row (null when the row holds none); customers
// without a row are not in the answer.
QHash<qlonglong, QVariant> VerificaClientesIntegrados(Database& db, const QList<qlonglong>& clientes);

// From the pending list: a customer goes out when it has no register row (IDEntrada "I")
// or its row is "P" (to be sent again, "A"); a customer of any other state is not sent.
// `linhas` are the grid's rows in display order; those whose SELECIONADO is 1 count.
// A recording that fails reaches the caller as rot::Error, with the run undone.
ResultadoVisilog GeraVisilogPendentes(
    Database& db, Interacao& ui, const DestinoExportacao& destino, const LinhasGrade& linhas);
// From the sent list: every customer of the ticked orders goes out once as a change ("A");
// the sent list shows no street number, so Numero is empty in both workbooks.
ResultadoVisilog GeraVisilogEnviados(
    Database& db, Interacao& ui, const DestinoExportacao& destino, const LinhasGrade& linhas);

} // namespace rot
