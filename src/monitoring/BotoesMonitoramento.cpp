// The entry points and the buttons' error path.
#include "monitoring/MonitoramentoViagens.h"

#include "common/Interacao.h"
#include "monitoring/TextosMonitoramento.h"

namespace rot::monitoring
{

using namespace detalhe;

void MonitoramentoViagens::openQuerys(const QString& vProcesso)
{
    if (layout() != u"X")
        return;
    if (vProcesso == u"EnviaPedidoRavex")
        abreConsultasPedidoRavex();
    else if (vProcesso == u"MonitoramentoRavex")
        abreConsultasViagemRavex();
}

bool MonitoramentoViagens::prepara(qlonglong AIdAPI, const QString& AIntegracao)
{
    if (!ValidaParametrizacao(AIdAPI, AIntegracao))
        return false;
    return Autenticacao(AIdAPI, QStringLiteral("Authenticate"));
}

QString MonitoramentoViagens::OperacaoEnvia(qlonglong AIdAPI, const QString& AIntegracao)
{
    vViagemFaturada = false;
    vErro = false;
    ValidaParametrizacao(AIdAPI, AIntegracao);
    if (!vErro)
        Autenticacao(AIdAPI, QStringLiteral("Authenticate"));
    if (vErro)
        return {};
    if (AIntegracao == u"P")
        enviaViagemPathfind(AIdAPI);
    else if (AIntegracao == u"T")
        enviaViagemTrafegus(AIdAPI);
    else if (AIntegracao == u"X")
        enviaViagemRavex(AIdAPI);
    return {};
}

QString MonitoramentoViagens::OperacaoResolve(qlonglong AIdAPI, const QString& AIntegracao)
{
    if (!prepara(AIdAPI, AIntegracao))
        return {};
    if (AIntegracao == u"P")
        resolveViagemPathfind(AIdAPI);
    else if (AIntegracao == u"T")
        resolveViagemTrafegus(AIdAPI);
    return {};
}

QString MonitoramentoViagens::OperacaoCancela(qlonglong AIdAPI, const QString& AIntegracao)
{
    if (!prepara(AIdAPI, AIntegracao))
        return {};
    if (AIntegracao == u"P")
        cancelaViagemPathfind(AIdAPI);
    else if (AIntegracao == u"T")
        cancelaViagemTrafegus(AIdAPI);
    else if (AIntegracao == u"X")
        cancelaViagemRavex(AIdAPI);
    return {};
}

QString MonitoramentoViagens::OperacaoEnviaPedido(qlonglong AIdAPI, const QString& AIntegracao)
{
    if (somenteRavex(AIntegracao) && prepara(AIdAPI, AIntegracao))
        enviaPedidoRavex(AIdAPI);
    return {};
}

QString MonitoramentoViagens::OperacaoEnviaCarga(qlonglong AIdAPI, const QString& AIntegracao)
{
    if (somenteRavex(AIntegracao) && prepara(AIdAPI, AIntegracao))
        enviaCargaRavex(AIdAPI);
    return {};
}

QString MonitoramentoViagens::OperacaoRoteirizadorRetorno(qlonglong AIdAPI, const QString& AIntegracao)
{
    vRetornoConcluido = false;
    if (prepara(AIdAPI, AIntegracao))
        vRetornoConcluido = obterRotas(AIdAPI, QStringLiteral("obterRotas"));
    return {};
}

bool MonitoramentoViagens::executaBotao(
    const QString& acao, bool logaPorRotulo, const std::function<void()>& operacao)
{
    actionButton = acao;
    vRecurso.clear();
    vJsonEnvio.clear();
    vJsonRetorno.clear();
    vIdentificador.clear();
    try {
        operacao();
        return true;
    } catch (const Error& e) {
        vJsonRetorno = mascara(e.message());
        exibirLog(vJsonRetorno, CorLog::Preto);
        const QString recurso
            = logaPorRotulo ? vRecurso : (recursoAtual_ ? recursoAtual_->nomeRecurso : QString());
        gravarLogIntegracao(recurso, Inclusao, vIdentificador, vJsonRetorno, vJsonEnvio,
            textoNumero(vSequencialRomaneio), vStatusCode, vIdApi);
        return false;
    }
}

bool MonitoramentoViagens::btn_EnviaClick()
{
    return executaBotao(QStringLiteral("Envia"), true, [this] { OperacaoEnvia(vIdApi, layout()); });
}

bool MonitoramentoViagens::btnCorrigeClick()
{
    return executaBotao(QStringLiteral("Resolve"), false, [this] { OperacaoResolve(vIdApi, layout()); });
}

bool MonitoramentoViagens::btnCancelaClick()
{
    actionButton = QStringLiteral("Cancela");
    if (!interacao_.confirma(QStringLiteral("Atenção! Confirma o cancelamento?!")))
        return false;
    return executaBotao(QStringLiteral("Cancela"), false, [this] { OperacaoCancela(vIdApi, layout()); });
}

bool MonitoramentoViagens::btnEnviaCargaClick()
{
    return executaBotao(
        QStringLiteral("Envia Carga"), false, [this] { OperacaoEnviaCarga(vIdApi, layout()); });
}

bool MonitoramentoViagens::btnEnviaPedidosClick()
{
    return executaBotao(
        QStringLiteral("Envia Pedido"), false, [this] { OperacaoEnviaPedido(vIdApi, layout()); });
}

bool MonitoramentoViagens::btnProcessaRetornoClick()
{
    return executaBotao(
        QStringLiteral("Processa Retorno"), false, [this] { OperacaoRoteirizadorRetorno(vIdApi, layout()); });
}

} // namespace rot::monitoring
