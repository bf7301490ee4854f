#pragma once
// The SQL rules several queries share, written once. Each function gives an SQL
// expression; item rules read an item `IT` (NORAX_VEN.ITEM_PEDIDO) joined to its
// product `PR` (NORAX_VEN.PRODUTO), address rules read the customer `C`
// (NORAX_FIN.CLIENTE) and a delivery place (NORAX_FIN.LOCAL_ENTREGA, alias given).
//
// Intended differences between the queries, kept on purpose:
//   - the lists count a shipped item's shipped quantity whatever its shipping mode; the
//     remessa item lines count it only for items not weighed on the scale ("B");
//   - the lists show the address as "street, number" uncut; the planners' files get
//     "street,number" folded and cut to 50 characters;
//   - the initial customer load takes the customer's own coordinates first (one row per
//     delivery place); the remessa takes them from the order's address source.
#include <QString>

namespace rot
{

// Which shipped items count their shipped quantity as volumes.
enum class ContagemExpedidos {
    TodoExpedido, // every shipped item (the order lists' volumes)
    ExpedidoForaDaBalanca, // shipped items not weighed on the scale (the remessa boxes)
};

// Volumes: shipped quantity, units as they are, weight items divided by the average
// (or net) weight, never less than 1.
QString sqlQuantidadeItem(ContagemExpedidos expedidos = ContagemExpedidos::TodoExpedido);
// Weight: weighed shipments as weighed, units times their weight, the rest as the quantity.
QString sqlPesoItem();
// Value before rounding: unit price times the quantity the price applies to (NULL
// when the item has no price or no quantity).
QString sqlValorItem();

// A column of the address source: the delivery place `local` when the order (or row)
// has one — its NULLs included — else the customer `C`.
QString sqlCampoEntrega(const QString& campo, const QString& local = QStringLiteral("LE"));
// The planners' names and streets carry no Ç, Ã or Õ.
QString sqlSemCedilhaETil(const QString& expressao);
// The street and the number as the planners' files take them: folded, trimmed, NULL as "".
QString sqlRuaRemessa(const QString& rua);
QString sqlNumeroRemessa(const QString& numero);
// "street,number" within 50 characters: the street is cut so that the number fits.
// Both arguments are already trimmed texts (sqlRuaRemessa, sqlNumeroRemessa).
QString sqlRuaENumero(const QString& rua, const QString& numero);
// The CNPJ without ".", "/" and "-", first 14 characters.
QString sqlCnpjDigitos(const QString& cgc);

} // namespace rot
