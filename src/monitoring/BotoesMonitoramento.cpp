// The entry points and the buttons' error path.
#include "monitoring/MonitoramentoViagens.h"

#include "common/Interacao.h"
#include "monitoring/ConsultasMonitoramento.h"
#include "monitoring/pathfind/ServicoPathfind.h"
#include "monitoring/ravex/ServicoRavex.h"
#include "monitoring/TextosMonitoramento.h"
#include "monitoring/trafegus/ServicoTrafegus.h"
#include "monitoring/TravaEnvio.h"

namespace rot::monitoring
{

using namespace detalhe;

void MonitoramentoViagens::openQuerys(const QString& vProcesso)
{
    if (layout() != u"X")
        return;
    if (vProcesso == u"MonitoramentoRavex")
        abreConsultasViagemRavex();
}

bool MonitoramentoViagens::prepara(qlonglong AIdAPI, const QString& AIntegracao)
{
    if (!ValidaParametrizacao(AIdAPI, AIntegracao))
        return false;
    return Autenticacao(AIdAPI, QStringLiteral("Authenticate"));
}

bool MonitoramentoViagens::somenteRavex(const QString& AIntegracao)
{
    if (AIntegracao == u"X")
        return true;
    regraFalha(QStringLiteral("Parametrização"), QStringLiteral("Integração não é Ravex"),
        QStringLiteral(
            "Atenção, pedidos e veículos são enviados somente ao monitoramento Ravex. Verifique nos "
            "Parâmetros Comerciais, aba Sistema Monitoramento"));
    return false;
}

QString MonitoramentoViagens::OperacaoEnvia(qlonglong AIdAPI, const QString& AIntegracao)
{
    vViagemFaturada = false;
    vErro = false;
    // One send of a manifest at a time (see OperacaoEnviaPedido).
    const TravaEnvio trava(db_, RegistroEnviado::Romaneio, qlonglong(vSequencialRomaneio));
    if (!trava.obtida()) {
        regraFalha(QStringLiteral("Envia"), textoNumero(vSequencialRomaneio),
            QStringLiteral("Atenção! Romaneio %1 está sendo enviado em outra sessão: viagem não enviada")
                .arg(qlonglong(vSequencialRomaneio)));
        return {};
    }
    ValidaParametrizacao(AIdAPI, AIntegracao);
    if (!vErro && !recusaViagemVazia(AIntegracao))
        Autenticacao(AIdAPI, QStringLiteral("Authenticate"));
    if (vErro)
        return {};
    if (AIntegracao == u"P") {
        ServicoPathfind(*this, AIdAPI, vCodigoEmpresa, qlonglong(vSequencialRomaneio)).enviaViagem();
        releRomaneio();
    } else if (AIntegracao == u"T") {
        ServicoTrafegus(*this, AIdAPI, vCodigoEmpresa, qlonglong(vSequencialRomaneio)).enviaViagem();
        releRomaneio();
    } else if (AIntegracao == u"X")
        enviaViagemRavex(AIdAPI);
    return {};
}

QString MonitoramentoViagens::OperacaoResolve(qlonglong AIdAPI, const QString& AIntegracao)
{
    if (!prepara(AIdAPI, AIntegracao))
        return {};
    // Only a PathFind trip in status 1 or 2 and a Trafegus trip in status 1 have a step to
    // take; any other says so instead of ending without a word.
    const int status = statusRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    if (!((AIntegracao == u"P" && (status == 1 || status == 2)) || (AIntegracao == u"T" && status == 1))) {
        exibirLog(QStringLiteral("Nada a resolver: romaneio %1 com situação de monitoramento %2")
                      .arg(qlonglong(vSequencialRomaneio))
                      .arg(status),
            CorLog::Destaque);
        return {};
    }
    if (AIntegracao == u"P") {
        ServicoPathfind(*this, AIdAPI, vCodigoEmpresa, qlonglong(vSequencialRomaneio)).resolveViagem();
        releRomaneio();
    } else if (AIntegracao == u"T") {
        ServicoTrafegus(*this, AIdAPI, vCodigoEmpresa, qlonglong(vSequencialRomaneio)).resolveViagem();
        releRomaneio();
    }
    return {};
}

QString MonitoramentoViagens::OperacaoCancela(qlonglong AIdAPI, const QString& AIntegracao)
{
    if (!prepara(AIdAPI, AIntegracao))
        return {};
    if (AIntegracao == u"P") {
        ServicoPathfind(*this, AIdAPI, vCodigoEmpresa, qlonglong(vSequencialRomaneio)).cancelaViagem();
        releRomaneio();
    } else if (AIntegracao == u"T") {
        ServicoTrafegus(*this, AIdAPI, vCodigoEmpresa, qlonglong(vSequencialRomaneio)).cancelaViagem();
        releRomaneio();
    } else if (AIntegracao == u"X")
        cancelaViagemRavex(AIdAPI);
    return {};
}

QString MonitoramentoViagens::OperacaoEnviaPedido(qlonglong AIdAPI, const QString& AIntegracao)
{
    if (!somenteRavex(AIntegracao) || !ValidaParametrizacao(AIdAPI, AIntegracao))
        return {};
    // Held until the send ends: a second session sending the same order is refused, and
    // the checks below see what a send that ended before this one stored.
    const TravaEnvio trava(db_, RegistroEnviado::Pedido, qlonglong(vSequencialPedido));
    if (!trava.obtida()) {
        regraFalha(QStringLiteral("enviarPedido"), textoNumero(vSequencialPedido),
            QStringLiteral("Atenção! Pedido %1 está sendo enviado em outra sessão: pedido não enviado")
                .arg(qlonglong(vSequencialPedido)));
        return {};
    }
    if (!recusaPedido() && Autenticacao(AIdAPI, QStringLiteral("Authenticate")))
        ServicoRavex(*this, AIdAPI, vCodigoEmpresa).enviaPedido(qlonglong(vSequencialPedido));
    return {};
}

QString MonitoramentoViagens::OperacaoEnviaCarga(qlonglong AIdAPI, const QString& AIntegracao)
{
    if (somenteRavex(AIntegracao) && prepara(AIdAPI, AIntegracao))
        ServicoRavex(*this, AIdAPI, vCodigoEmpresa).enviaVeiculo(vCodigoVeiculo);
    return {};
}

QString MonitoramentoViagens::OperacaoRoteirizadorRetorno(qlonglong AIdAPI, const QString& AIntegracao)
{
    vRetornoConcluido = false;
    if (prepara(AIdAPI, AIntegracao))
        vRetornoConcluido = obterRotas(AIdAPI, QStringLiteral("obterRotas"));
    return {};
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
