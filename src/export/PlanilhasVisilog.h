#pragma once
// The columns of the two Visilog workbooks: the header row with its widths, and one
// record per following row. Texts go as they are (an empty one leaves the cell empty),
// numbers as number cells (0 included), the expected operation date as a date cell
// shown dd/mm/yyyy, left untouched when the order has none.
#include "common/planilha/Planilha.h"
#include "export/RegistrosExportacao.h"

#include <QList>
#include <QString>

namespace rot
{

struct ColunaVisilog {
    QString cabecalho;
    int largura; // in characters, as the spreadsheet program shows it
};

// "Pedidos_xls" and "Clientes_xls", column by column from the first.
const QList<ColunaVisilog>& colunasPedidosVisilog();
const QList<ColunaVisilog>& colunasClientesVisilog();

// Row 0 of the current sheet: each column's width, then its header.
void escreveCabecalhoVisilog(Planilha& planilha, const QList<ColunaVisilog>& colunas);

// One record in row `linha` (from 0; the first record goes to row 1).
void escreveLinhaVisilog(Planilha& planilha, int linha, const TPedidoRastreador& pedido);
void escreveLinhaVisilog(Planilha& planilha, int linha, const TClienteRastreador& cliente);

} // namespace rot
