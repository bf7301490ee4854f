// A sales order sent to Ravex: its customer's type and the customer, its products, the
// order and its items, each only when Ravex has not given it an id yet; the order then
// counts as sent (PEDIDO_INTEGRACAO "E").
#include "monitoring/ravex/ServicoRavex.h"

#include "common/db/Database.h"
#include "monitoring/ChamadaRavex.h"
#include "monitoring/MotorMonitoramento.h"
#include "monitoring/TextosMonitoramento.h"

#include <QDateTime>
#include <QSet>

namespace rot::monitoring
{

using namespace detalhe;

namespace
{

// A date (midnight of the workstation's day) or a date and time as a UTC timestamp with
// milliseconds: 2026-03-10T03:00:00.000Z. Empty when null.
QString instanteUtc(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    const QDateTime local
        = valor.typeId() == QMetaType::QDate ? valor.toDate().startOfDay() : valor.toDateTime();
    return local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

} // namespace

void ServicoRavex::lePedido(qlonglong pedido)
{
    Database& db = motor_.db();
    pedido_ = consultaPedido(db, empresa_, pedido);
    if (!pedido_)
        motor_.falha(QStringLiteral("enviarPedido"), QStringLiteral("Pedido não encontrado"),
            QStringLiteral("Atenção, pedido %1 não encontrado na empresa %2.").arg(pedido).arg(empresa_), {},
            999);
    cliente_ = consultaClienteRavex(db, pedido_->codigoCliente.toLongLong());
}

void ServicoRavex::enviaPedido(qlonglong pedido)
{
    Database& db = motor_.db();
    bool enviou = false; // whether anything went to Ravex in this run
    lePedido(pedido);
    // A customer without a type has no group to send.
    if (!cliente_->sequencialTipoCliente.isNull() && cliente_->tipoClienteIntegracaoRavex.isNull())
        enviou = enviarGrupoReferencia(cliente_->sequencialTipoCliente.toLongLong());
    lePedido(pedido);
    if (cliente_->clienteIntegracaoRavex.isNull())
        enviou = enviarPontoReferencia(pedido_->codigoCliente.toLongLong());

    QList<ItemPedidoRavex> itens = consultaItensPedido(db, empresa_, pedido);
    QSet<qlonglong> produtosEnviados; // two items of one product send it once
    for (const ItemPedidoRavex& item : itens) {
        const qlonglong produto = item.sequencialProduto.toLongLong();
        if (item.prodIntegracaoRavex.isNull() && !produtosEnviados.contains(produto)) {
            enviou = enviarProduto(item);
            produtosEnviados.insert(produto);
        }
    }

    lePedido(pedido);
    if (pedido_->pedIntegracaoRavex.isNull())
        enviou = enviarPedido(pedido);

    itens = consultaItensPedido(db, empresa_, pedido);
    for (const ItemPedidoRavex& item : itens)
        if (item.itemIntegracaoRavex.isNull())
            enviou = enviarItemPedido(item);
    const std::optional<PedidoIntegracao> registro = consultaPedidoIntegracao(db, pedido);
    if (!registro)
        inserePedidoIntegracao(db, motor_.Sequence(QStringLiteral("NORAX_VEN.SQ_PEDIDO_INTEGRACAO")), pedido);
    else if (registro->situacaoIntegracao != u"E")
        marcaPedidoEnviado(db, registro->idPedidoIntegracao);
    // Everything was at Ravex already: marked sent, but nothing was integrated now.
    if (enviou)
        motor_.exibirLog(QStringLiteral("Pedido integrado com sucesso..."), CorLog::Verde);
    else
        motor_.exibirLog(
            QStringLiteral("Pedido %1 já está integrado com Ravex").arg(pedido), CorLog::Destaque);
}

bool ServicoRavex::enviarPedido(qlonglong pedido)
{
    const PedidoRavex p = pedido_.value_or(PedidoRavex {});
    Chamada c = chamadaRavex(QStringLiteral("enviarPedido"), QStringLiteral("Enviando Pedido"),
        QStringLiteral("Envio de Pedido Pendente"), QStringLiteral("Atenção! Falha no Envio do Pedido - "),
        kFimFalhaPedido);
    // The weight of the order's first product (by product code).
    const QString peso = consultaPeso(motor_.db(), pedido).value(0).replace(u',', u'.');
    c.corpo = JsonOrdenado::objeto({
        { "numero", campoRegional(p.sequencialPedido) },
        { "estimativaEntrega", instanteUtc(p.dataEntrega) },
        { "dataPedido", instanteUtc(p.dataEmissao) },
        { "pesoBruto", peso },
        { "pesoLiquido", peso },
        { "valorPedido", numeroPonto(p.valor) },
        { "observacoes", campoRegional(p.observacao) },
        { "unidadeId", campoRegional(motor_.parametros().idEmpresaRavex) },
        { "pontoReferenciaId", campoRegional(p.pontoReferenciaId) },
    });
    c.legendaSucesso = QStringLiteral("Confirmação de Envio do Pedido Concluído");
    c.aoSucesso = [&](const RespostaApi& r) {
        c.chave = r.valor(QStringLiteral("data"));
        gravaIdPedido(motor_.db(), pedido, c.chave);
    };
    motor_.chamada(api_, c);
    return true;
}

bool ServicoRavex::enviarItemPedido(const ItemPedidoRavex& item)
{
    const qlonglong sequencial = item.sequencialItemPedido.toLongLong();
    const QString numero = QString::number(sequencial);
    Chamada c = chamadaRavex(QStringLiteral("enviarItensPedido"), QStringLiteral("Enviando Item: ") + numero,
        QStringLiteral("Envio de Itens do Pedido Pendente"),
        QStringLiteral("Atenção! Falha no Envio de Itens do Pedido - "), kFimFalhaPedido);
    c.substituicoes.insert(QStringLiteral(":id_pedido"), campoRegional(item.pedIntegracaoRavex));
    c.corpo = JsonOrdenado::objeto({
        { "quantidade", numeroPonto(item.quantidade) }, // with the price: one separator per body
        { "valorUnitario", numeroPonto(item.valorUnitario) },
        { "produtoId", campoRegional(item.prodIntegracaoRavex) },
    });
    c.legendaSucesso = QStringLiteral("Confirmação de Envio de Itens do Pedido Concluído");
    c.textoSucesso = QStringLiteral("Itens do Pedido: ") + numero + QStringLiteral(" enviado com sucesso...");
    c.aoSucesso = [&](const RespostaApi& r) {
        c.chave = r.valor(QStringLiteral("data"));
        gravaIdItemPedido(motor_.db(), sequencial, c.chave);
    };
    motor_.chamada(api_, c);
    return true;
}

} // namespace rot::monitoring
