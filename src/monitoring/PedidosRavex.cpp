// A sales order sent to Ravex: its customer's type and the customer, its products, the
// order and its items, each only when Ravex has not given it an id yet; the order then
// counts as sent (PEDIDO_INTEGRACAO "E").
#include "common/db/Database.h"
#include "monitoring/ChamadaRavex.h"
#include "monitoring/MonitoramentoViagens.h"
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

void MonitoramentoViagens::abreConsultasPedidoRavex()
{
    const qlonglong pedido = qlonglong(vSequencialPedido);
    qPedido_ = consultaPedido(db_, vCodigoEmpresa, pedido);
    if (!qPedido_)
        falha(QStringLiteral("enviarPedido"), QStringLiteral("Pedido não encontrado"),
            QStringLiteral("Atenção, pedido %1 não encontrado na empresa %2.")
                .arg(pedido)
                .arg(vCodigoEmpresa),
            {}, 999);
    qValidaClienteRavex_ = consultaClienteRavex(db_, qPedido_->codigoCliente.toLongLong());
    vCodigoCliente = qPedido_->codigoCliente.toDouble();
    vSequencialTipoCliente
        = qValidaClienteRavex_ ? qValidaClienteRavex_->sequencialTipoCliente.toDouble() : 0;
}

void MonitoramentoViagens::enviaPedidoRavex(qlonglong AIdAPI)
{
    const QString processo = QStringLiteral("EnviaPedidoRavex");
    bool enviou = false; // whether anything went to Ravex in this run
    openQuerys(processo);
    // A customer without a type has no group to send.
    if (!qValidaClienteRavex_->sequencialTipoCliente.isNull()
        && qValidaClienteRavex_->tipoClienteIntegracaoRavex.isNull())
        enviou = enviarGrupoReferencia(AIdAPI, QStringLiteral("enviarGrupoReferencia"));
    openQuerys(processo);
    if (qValidaClienteRavex_->clienteIntegracaoRavex.isNull())
        enviou = enviarPontoReferencia(AIdAPI, QStringLiteral("enviarPontoReferencia"));

    const qlonglong pedido = qlonglong(vSequencialPedido);
    qItemPedido_ = consultaItensPedido(db_, vCodigoEmpresa, pedido);
    QSet<qlonglong> produtosEnviados; // two items of one product send it once
    for (itemAtual_ = 0; itemAtual_ < qItemPedido_.size(); ++itemAtual_) {
        const ItemPedidoRavex& item = qItemPedido_[itemAtual_];
        vSequencialProduto = item.sequencialProduto.toDouble();
        const qlonglong produto = item.sequencialProduto.toLongLong();
        if (item.prodIntegracaoRavex.isNull() && !produtosEnviados.contains(produto)) {
            enviou = enviarProdutos(AIdAPI, QStringLiteral("enviarProdutos"));
            produtosEnviados.insert(produto);
        }
    }

    openQuerys(processo);
    if (qPedido_->pedIntegracaoRavex.isNull())
        enviou = enviarPedido(AIdAPI, QStringLiteral("enviarPedido"));

    qItemPedido_ = consultaItensPedido(db_, vCodigoEmpresa, pedido);
    qsizetype passados = 0;
    for (itemAtual_ = 0; itemAtual_ < qItemPedido_.size(); ++itemAtual_) {
        vSequencialItemPedido = qItemPedido_[itemAtual_].sequencialItemPedido.toDouble();
        if (qItemPedido_[itemAtual_].itemIntegracaoRavex.isNull())
            enviou = enviarItensPedido(AIdAPI, QStringLiteral("enviarItensPedido"));
        ++passados;
    }
    if (passados != qItemPedido_.size())
        return;
    const std::optional<PedidoIntegracao> registro = consultaPedidoIntegracao(db_, pedido);
    if (!registro)
        inserePedidoIntegracao(db_, Sequence(QStringLiteral("NORAX_VEN.SQ_PEDIDO_INTEGRACAO")), pedido);
    else if (registro->situacaoIntegracao != u"E")
        marcaPedidoEnviado(db_, registro->idPedidoIntegracao);
    // Everything was at Ravex already: marked sent, but nothing was integrated now.
    if (enviou)
        exibirLog(QStringLiteral("Pedido integrado com sucesso..."), CorLog::Verde);
    else
        exibirLog(QStringLiteral("Pedido %1 já está integrado com Ravex").arg(pedido), CorLog::Destaque);
}

bool MonitoramentoViagens::enviarPedido(qlonglong AIdAPI, const QString& ARecurso)
{
    const qlonglong pedido = qlonglong(vSequencialPedido);
    const PedidoRavex p = qPedido_.value_or(PedidoRavex {});
    Chamada c = chamadaRavex(ARecurso, QStringLiteral("Enviando Pedido"),
        QStringLiteral("Envio de Pedido Pendente"), QStringLiteral("Atenção! Falha no Envio do Pedido - "),
        kFimFalhaPedido);
    // The weight of the order's first product (by product code).
    const QString peso = consultaPeso(db_, pedido).value(0).replace(u',', u'.');
    c.corpo = JsonOrdenado::objeto({
        { "numero", textoCampo(p.sequencialPedido) },
        { "estimativaEntrega", instanteUtc(p.dataEntrega) },
        { "dataPedido", instanteUtc(p.dataEmissao) },
        { "pesoBruto", peso },
        { "pesoLiquido", peso },
        { "valorPedido", textoPonto(p.valor) },
        { "observacoes", textoCampo(p.observacao) },
        { "unidadeId", textoCampo(parametros().idEmpresaRavex) },
        { "pontoReferenciaId", textoCampo(p.pontoReferenciaId) },
    });
    c.legendaSucesso = QStringLiteral("Confirmação de Envio do Pedido Concluído");
    c.aoSucesso = [&](const RespostaApi& r) {
        c.chave = r.valor(QStringLiteral("data"));
        gravaIdPedido(db_, pedido, c.chave);
    };
    chamada(AIdAPI, c);
    return true;
}

bool MonitoramentoViagens::enviarItensPedido(qlonglong AIdAPI, const QString& ARecurso)
{
    const ItemPedidoRavex item
        = itemAtual_ >= 0 && itemAtual_ < qItemPedido_.size() ? qItemPedido_[itemAtual_] : ItemPedidoRavex {};
    const QString numero = textoNumero(vSequencialItemPedido);
    Chamada c = chamadaRavex(ARecurso, QStringLiteral("Enviando Item: ") + numero,
        QStringLiteral("Envio de Itens do Pedido Pendente"),
        QStringLiteral("Atenção! Falha no Envio de Itens do Pedido - "), kFimFalhaPedido);
    c.substituicoes.insert(QStringLiteral(":id_pedido"), textoCampo(item.pedIntegracaoRavex));
    c.corpo = JsonOrdenado::objeto({
        { "quantidade", textoPonto(item.quantidade) }, // with the price: one separator per body
        { "valorUnitario", textoPonto(item.valorUnitario) },
        { "produtoId", textoCampo(item.prodIntegracaoRavex) },
    });
    c.legendaSucesso = QStringLiteral("Confirmação de Envio de Itens do Pedido Concluído");
    c.textoSucesso = QStringLiteral("Itens do Pedido: ") + numero + QStringLiteral(" enviado com sucesso...");
    const qlonglong sequencial = qlonglong(vSequencialItemPedido);
    c.aoSucesso = [&](const RespostaApi& r) {
        c.chave = r.valor(QStringLiteral("data"));
        gravaIdItemPedido(db_, sequencial, c.chave);
    };
    chamada(AIdAPI, c);
    return true;
}

} // namespace rot::monitoring
