#pragma once
// The console's order lists of one company and period, the company's parameter row and
// the companies the user may work with.
#include "common/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <utility>

namespace rot
{

// Q_Pedidos, Q_PedidosInconsistente, Q_PedidosEnviados
enum class ListaPedidos { Pendentes, Inconsistentes, Enviados };

struct FiltroPedidos {
    qlonglong empresa = 0;
    QDate dataInicial; // both ends inclusive
    QDate dataFinal;
};

// The rows of one list: one row per order, ordered by SEQUENCIAL_PEDIDO, with every
// column of the list (SELECIONADO = 0 included). Read as the orders' statement and its
// complements (customers, representatives, categories) in one snapshot, joined here.
Result abreListaPedidos(Database& db, ListaPedidos lista, const FiltroPedidos& filtro);
// The order date a company's ROTEIRIZAR_PEDIDOS_FILTRO names ("F" billing, "E" issue,
// "T" delivery); empty for any other value, which leaves every list empty.
QString colunaDataDoFiltro(const QVariant& filtro);
// What the period filters by, for the user (the period boxes' tooltip, the status line).
QString descricaoDataDoFiltro(const QVariant& filtro);
// The orders' statement of a list over that date column (parameters :empresa,
// :data_inicial, :data_final and :situacao, the company's ROTEIRIZAR_PEDIDOS); an empty
// column selects nothing. One row per order with its own columns, its totals and the
// keys of its complements.
QString sqlListaPedidos(ListaPedidos lista, const QString& colunaData);
// A statement completing a list's orders, with its array parameters (name, literal)
// bound to the distinct keys those orders hold, and the columns that join its rows to
// the orders' (a key without a row drops its orders).
struct ComplementoLista {
    QString sql;
    QList<std::pair<QString, QString>> parametros;
    QStringList chavesPedido; // in the orders' statement
    QStringList chaves; // the same, in this one
};
QList<ComplementoLista> complementosDaLista(ListaPedidos lista, const Result& pedidos);
// How the lists are planned, for the rest of the open transaction (SET LOCAL).
void planejaComoAsListas(Database& db);

// Q_Parametros: the company's whole NORAX_VEN.PARAMETROS row (no row when it has none).
Result abreParametros(Database& db, qlonglong empresa);
// Q_Empresa: CODIGO_EMPRESA and, as RAZAO_SOCIAL, " 01 - Name", of the companies the
// connection's user may work with, ordered by that text.
Result abreEmpresas(Database& db);
// LAYOUT_EXPORTACAO_DADOS of a parameter row; 0 when NULL or when there is no row.
int layoutExportacao(const Result& parametros);

} // namespace rot
