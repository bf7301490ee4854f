// The Roadnet remessa files.
#include "common/FormatoRegional.h"
#include "export/ArquivoRemessa.h"
#include "export/GeracaoRemessa.h"
#include "export/LinhasRemessa.h"
#include "export/RemessaArquivos.h"

#include <QFile>

namespace rot
{

namespace
{
const QString sucessoArquivo = QStringLiteral("Arquivo gerado com sucesso!");
}

ResultadoRemessa GeraRemessaClienteRoadnet(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const QVariant& empresa, const Consulta& consulta)
{
    return executaRemessa(ui, QStringLiteral("clientes"), [&] {
        const Result r = abreConsultaRemessa(db, consulta, empresa);
        const QString arquivo = geraArquivoRemessa(db, ui, destino, QStringLiteral("REMESSA_CLIENTE"), r,
            [&](int i) { return linhaRemessaCliente(r, i, true); });
        ui.informa(sucessoArquivo);
        return arquivo;
    });
}

ResultadoRemessa GeraRemessaProdutoRoadnet(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const QVariant& empresa, bool cargaInicial, const Consulta& consulta)
{
    return executaRemessa(ui, QStringLiteral("produtos"), [&] {
        const Result r = abreConsultaRemessa(db, consulta, cargaInicial ? QVariant() : empresa);
        const QString arquivo = geraArquivoRemessa(db, ui, destino, QStringLiteral("REMESSA_PRODUTO"), r,
            [&](int i) { return linhaProdutoRoadnet(r, i); });
        ui.progressoTermina();
        ui.informa(sucessoArquivo);
        return arquivo;
    });
}

ResultadoRemessa GeraRemessaPedidoRoadnet(Database& db, Interacao& ui, const DestinoRemessa& destino,
    const QVariant& empresa, const Consulta& pedidos, const Consulta& itens)
{
    return executaRemessa(ui, QStringLiteral("pedidos"), [&] {
        const QString basePedido = QStringLiteral("Pedido");
        const QString baseProduto = QStringLiteral("Produto");
        const QLocale locale = LocaleRegional();
        const Result p = abreConsultaRemessa(db, pedidos, empresa);
        const Result it = abreConsultaRemessa(db, itens, empresa);
        const QHash<qlonglong, QList<int>> itensDoPedido = itensPorPedido(it);
        const QString caminhoPedido = destino.proximoNome(db, basePedido);
        const QString caminhoProduto = destino.proximoNome(db, baseProduto);
        iniciaProgressoRemessa(ui, p.rowCount(), caminhoPedido);

        TextoRemessa textoPedido;
        TextoRemessa textoProduto;
        int numeroLinha = 1; // counts on across the orders
        for (int i = 0; i < p.rowCount(); ++i) {
            ui.progressoAvanca(i);
            textoPedido.linha(linhaPedidoRoadnet(p, i, locale));
            for (const int item :
                itensDoPedido.value(p.value(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong()))
                textoProduto.linha(linhaItemRoadnet(it, item, numeroLinha++, locale));
            ui.processaEventos();
        }

        const QString pedido = destino.publica(db, basePedido, caminhoPedido, textoPedido.bytes());
        try {
            destino.publica(db, baseProduto, caminhoProduto, textoProduto.bytes());
        } catch (...) {
            destino.desfaz(pedido); // the orders without their items would mislead the planner
            throw;
        }
        ui.progressoTermina();
        ui.informa(QStringLiteral("Arquivos gerados com sucesso!"));
        return pedido;
    });
}

} // namespace rot
