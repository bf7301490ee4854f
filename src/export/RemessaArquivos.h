#pragma once
// The remessa files the route planners read: fixed width (REMESSA_CLIENTE,
// REMESSA_PRODUTO, REMESSA_PEDIDO, REMESSA_VEICULO) and the Roadnet family (customers,
// products, "Pedido" and "Produto"). Each writer runs its query with the company,
// writes its file into the folder under a date-stamped name that never replaces an
// existing file, and reports on the seam: progress, the success message and, when it
// fails, the failure message with the error's text. A failed writer leaves no file.
#include "common/db/Database.h"
#include "common/Interacao.h"
#include "export/ArquivoRemessa.h"
#include "export/ConsultasRemessa.h"

#include <QString>
#include <QVariant>

namespace rot
{

struct ResultadoRemessa {
    bool sucesso = false;
    QString
        arquivo; // full path of the file written (of the order file for the order writers); empty on failure
};

ResultadoRemessa GeraRemessaCliente(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const QVariant& empresa, const Consulta& consulta = qryRemessaCliente());
// The initial load binds no company and ends with "Arquivo gerado com sucesso!".
ResultadoRemessa GeraRemessaProduto(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const QVariant& empresa, bool cargaInicial, const Consulta& consulta = qryRemessaProduto());
ResultadoRemessa GeraRemessaPedido(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const QVariant& empresa, const Consulta& pedidos = qryRemessaPedido(),
    const Consulta& itens = qryRemessaItensPedido());
ResultadoRemessa GeraRemessaVeiculo(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const Consulta& consulta = qryRemessaVeiculo());

ResultadoRemessa GeraRemessaClienteRoadnet(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const QVariant& empresa, const Consulta& consulta = qryRemessaCliente());
ResultadoRemessa GeraRemessaProdutoRoadnet(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const QVariant& empresa, bool cargaInicial, const Consulta& consulta);
// Writes "Pedido" and "Produto" (each name chosen on its own); both appear or neither.
// The result names the Pedido file.
ResultadoRemessa GeraRemessaPedidoRoadnet(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const QVariant& empresa, const Consulta& pedidos = qryRemessaPedido(),
    const Consulta& itens = qryRemessaItensPedido());

} // namespace rot
