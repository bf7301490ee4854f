#pragma once
// The Visilog branch of an order export (layout 2): the ticked orders, and the customers
// Visilog must learn of, go out as two workbooks per run, customers first; what went out
// is then recorded (customers in CLIENTE_INTEGRACAO, orders in PEDIDO_INTEGRACAO) under
// the workbook's name, and the run ends with "Arquivo gerado com sucesso!".
//
// A workbook that was not written (the user declined to replace a file of the same
// name, or it could not be saved) records nothing: its customers or orders stay as they
// were, to be sent again. Nothing is recorded before the orders workbook is out: when it
// fails, the customers go out again with the next run. With no ticked row nothing
// happens and nothing is said.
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
    ArquivoRoteirizador planilhaClientes; // not generated when there was no customer to send
    ArquivoRoteirizador planilhaPedidos;
};

// Q_VerificaClienteIntegrado for many customers at once: SITUACAO_INTEGRACAO of each
// customer that has a CLIENTE_INTEGRACAO row (null when the row holds none); customers
// without a row are not in the answer.
QHash<qlonglong, QVariant> VerificaClientesIntegrados(Database& db, const QList<qlonglong>& clientes);

// From the pending list: a customer goes out when it has no register row (IDEntrada "I")
// or its row is "P" (to be sent again, "A"); a customer of any other state is not sent.
// `linhas` are the grid's rows in display order; those whose SELECIONADO is 1 count.
// `aoRegistrarPedidos` (the console's search) runs once after the orders are recorded.
ResultadoVisilog GeraVisilogPendentes(Database& db, Interacao& ui, const DestinoExportacao& destino,
    const LinhasGrade& linhas, const std::function<void()>& aoRegistrarPedidos = {});
// From the sent list: every customer of the ticked orders goes out once as a change ("A");
// the sent list shows no street number, so Numero is empty in both workbooks.
ResultadoVisilog GeraVisilogEnviados(Database& db, Interacao& ui, const DestinoExportacao& destino,
    const LinhasGrade& linhas, const std::function<void()>& aoRegistrarPedidos = {});

} // namespace rot
