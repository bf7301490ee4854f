#pragma once
// Builds the export records from the rows of an order grid. Rows are walked in display
// order and a row counts when its SELECIONADO is 1, so a row hidden by the grid's
// filter yields no record.
#include "common/FormatoRegional.h"
#include "common/LinhasGrade.h"
#include "console/RegistroIntegracao.h"
#include "export/RegistrosExportacao.h"

#include <QList>

namespace rot
{

bool linhaMarcada(const LinhasGrade& linhas, int linha);

// One record from one row (numbers in the patterns of the regional settings).
TPedidoRoteirizador montaPedidoRoteirizador(const LinhasGrade& linhas, int linha, const QLocale& locale);
TClienteRoteirizador montaClienteRoteirizador(const LinhasGrade& linhas, int linha, const QLocale& locale);
TPedidoRoadnet montaPedidoRoadnet(const LinhasGrade& linhas, int linha, const QLocale& locale);
TPedidoRastreador montaPedidoRastreador(const LinhasGrade& linhas, int linha, const QLocale& locale);
TClienteRastreador montaClienteRastreador(
    const LinhasGrade& linhas, int linha, const QString& idEntrada, const QLocale& locale);

// Orders of layout 1 and of the fixed-width files, with the customers of layout 1
// (one per customer, built from its first ticked row).
struct RegistrosRoteirizador {
    ListaRegistros<TPedidoRoteirizador> pedidos;
    ListaRegistros<TClienteRoteirizador> clientes;
};
RegistrosRoteirizador coletaRoteirizador(const LinhasGrade& linhas, const QLocale& locale = LocaleRegional());
ListaRegistros<TPedidoRoadnet> coletaPedidosRoadnet(
    const LinhasGrade& linhas, const QLocale& locale = LocaleRegional());

// What the recording step needs of each order record.
QList<PedidoIntegrado> pedidosIntegrados(const ListaRegistros<TPedidoRoteirizador>& lista);
QList<PedidoIntegrado> pedidosIntegrados(const ListaRegistros<TPedidoRoadnet>& lista);
QList<PedidoIntegrado> pedidosIntegrados(const ListaRegistros<TPedidoRastreador>& lista);
QList<ClienteIntegrado> clientesIntegrados(const ListaRegistros<TClienteRastreador>& lista);

} // namespace rot
