#pragma once
// The lines of the remessa files, one function per kind of line, each from one row of
// its query. Positions and widths are those the planners read; see the .cpp.
#include "common/db/Result.h"

#include <QLocale>
#include <QString>

namespace rot
{

// A column's value as text: null gives the empty text.
QString campoRemessa(const Result& r, int linha, const QString& campo);

// 237 characters. Roadnet reads the coordinates with a decimal comma.
QString linhaRemessaCliente(const Result& r, int linha, bool coordenadasComVirgula);
// 153 characters.
QString linhaRemessaProduto(const Result& r, int linha);
// The 118 characters that open an order's line, and the 68 of each of its items.
QString cabecalhoRemessaPedido(const Result& r, int linha);
QString blocoItemRemessaPedido(const Result& r, int linha);
// 71 characters.
QString linhaRemessaVeiculo(const Result& r, int linha);

// Roadnet: "code;description;" as the query gives them.
QString linhaProdutoRoadnet(const Result& r, int linha);
// Roadnet: the seven fields of an order and the six of an item, separated by ";".
QString linhaPedidoRoadnet(const Result& r, int linha, const QLocale& locale);
QString linhaItemRoadnet(const Result& r, int linha, int numeroLinha, const QLocale& locale);

} // namespace rot
