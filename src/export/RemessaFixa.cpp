// The fixed-width remessa files.
#include "export/ArquivoRemessa.h"
#include "export/GeracaoRemessa.h"
#include "export/LinhasRemessa.h"
#include "export/RemessaArquivos.h"

namespace rot
{

namespace
{
const QString sucessoArquivo = QStringLiteral("Arquivo gerado com sucesso!");
}

ResultadoRemessa GeraRemessaCliente(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const QVariant& empresa, const Consulta& consulta)
{
    return executaRemessa(ui, QStringLiteral("clientes"), [&] {
        const Result r = abreConsultaRemessa(db, consulta, empresa);
        return geraArquivoRemessa(db, ui, destino, QStringLiteral("REMESSA_CLIENTE"), r,
            [&](int i) { return linhaRemessaCliente(r, i, false); });
    });
}

ResultadoRemessa GeraRemessaProduto(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const QVariant& empresa, bool cargaInicial, const Consulta& consulta)
{
    return executaRemessa(ui, QStringLiteral("produtos"), [&] {
        // The initial-load query has no company.
        const Result r = abreConsultaRemessa(db, consulta, cargaInicial ? QVariant() : empresa);
        const QString arquivo = geraArquivoRemessa(db, ui, destino, QStringLiteral("REMESSA_PRODUTO"), r,
            [&](int i) { return linhaRemessaProduto(r, i); });
        ui.progressoTermina();
        if (cargaInicial)
            ui.informa(sucessoArquivo);
        return arquivo;
    });
}

ResultadoRemessa GeraRemessaPedido(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const QVariant& empresa, const Consulta& pedidos, const Consulta& itens)
{
    return executaRemessa(ui, QStringLiteral("pedidos"), [&] {
        const QString base = QStringLiteral("REMESSA_PEDIDO");
        const Result p = abreConsultaRemessa(db, pedidos, empresa);
        const Result it = abreConsultaRemessa(db, itens, empresa);
        const QHash<qlonglong, QList<int>> itensDoPedido = itensPorPedido(it);
        const QString caminho = destino.proximoNome(db, base);
        iniciaProgressoRemessa(ui, p.rowCount(), caminho);
        TextoRemessa texto;
        for (int i = 0; i < p.rowCount(); ++i) {
            ui.progressoAvanca(i);
            // The header, then one block per item; the line ends even when the order
            // has no item rows, so the next order never runs into it.
            QString linha = cabecalhoRemessaPedido(p, i);
            for (const int item :
                itensDoPedido.value(p.value(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong()))
                linha += blocoItemRemessaPedido(it, item);
            texto.linha(linha);
            ui.processaEventos();
        }
        const QString arquivo = destino.publica(db, base, caminho, texto.bytes());
        ui.progressoTermina();
        ui.informa(QStringLiteral("Arquivos gerados com sucesso!"));
        return arquivo;
    });
}

ResultadoRemessa GeraRemessaVeiculo(
    Database& db, Interacao& ui, const DestinoRemessa& destino, const Consulta& consulta)
{
    return executaRemessa(ui, QStringLiteral("veículos"), [&] {
        const Result r = abreConsultaRemessa(db, consulta, QVariant());
        const QString arquivo = geraArquivoRemessa(db, ui, destino, QStringLiteral("REMESSA_VEICULO"), r,
            [&](int i) { return linhaRemessaVeiculo(r, i); });
        ui.progressoTermina();
        ui.informa(sucessoArquivo);
        return arquivo;
    });
}

} // namespace rot
