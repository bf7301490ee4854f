#pragma once
// What the remessa writers share around their lines: opening the query with the
// company, the progress panel, and the failure message that ends a failed writer.
#include "common/db/Database.h"
#include "common/Interacao.h"
#include "export/ConsultasRemessa.h"
#include "export/RemessaArquivos.h"

#include <functional>
#include <QHash>
#include <QList>

namespace rot
{

// Runs a writer: its result on success; on rot::Error the failure message for
// `assunto` ("clientes", "produtos", "pedidos", "veículos") with the error's text, and
// no file.
ResultadoRemessa executaRemessa(Interacao& ui, const QString& assunto, const std::function<QString()>& corpo);

// The query's rows, with the company bound as :CODIGO_EMPRESA unless it is null.
Result abreConsultaRemessa(Database& db, const Consulta& consulta, const QVariant& empresa);

// The label "...", the bar's maximum, a repaint, then "Gerando arquivo <path>...".
void iniciaProgressoRemessa(Interacao& ui, int maximo, const QString& caminho);

// One line per row into a new file of the base name in the folder; returns its path.
QString geraArquivoRemessa(Database& db, Interacao& ui, const DestinoRemessa& destino, const QString& base,
    const Result& linhas, const std::function<QString(int linha)>& linha);

// The item rows of each order, in the item query's order.
QHash<qlonglong, QList<int>> itensPorPedido(const Result& itens);

} // namespace rot
