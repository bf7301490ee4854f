// The PathFind trip of a manifest: loading confirmed (status 1), release requested (2),
// release checked until done (3), and the release reverted (back to 0).
#include "monitoring/pathfind/ServicoPathfind.h"

#include "common/db/Database.h"
#include "monitoring/ConsultasMonitoramento.h"
#include "monitoring/ConsultasTrafegus.h"
#include "monitoring/MotorMonitoramento.h"
#include "monitoring/TextosMonitoramento.h"

#include <QJsonArray>
#include <QUrl>

namespace rot::monitoring
{

using namespace detalhe;

namespace
{

// An operation on the manifest's route (":idRoute" in the resource's address).
Chamada naRota(const QString& recurso, const QString& rota, const QString& romaneio)
{
    // The resource name doubles as the log label, and the manifest number is both the log key and
    // the failure caption. Callers may build on these fields afterwards, as the success captions
    // do with c.chave.
    Chamada c;
    c.recurso = recurso;
    c.rotulo = recurso;
    c.substituicoes.insert(QStringLiteral(":idRoute"), rota);
    c.legendaFalha = romaneio;
    c.chave = romaneio;
    return c;
}

} // namespace

ServicoPathfind::ServicoPathfind(
    MotorMonitoramento& motor, qlonglong api, qlonglong empresa, qlonglong romaneio)
    : motor_(motor)
    , api_(api)
    , empresa_(empresa)
    , romaneio_(romaneio)
{
}

// Posts a list holding one object: the route id and the list of points of the manifest. For route
// 55 with points A and B the body is [{"idRoute": "55", "pois": ["A", "B"]}]; a manifest without
// points still sends the object, with an empty list.
void ServicoPathfind::confirmarCarregamento()
{
    const RomaneioViagem r = leRomaneioViagem(motor_.db(), empresa_, romaneio_);
    Chamada c
        = naRota(QStringLiteral("confirmarCarregamento"), r.rotaMonitoramentoId, QString::number(romaneio_));
    c.progresso = QStringLiteral("Enviando Carregamento dos Pedidos");
    c.metodo = "POST";
    JsonOrdenado pois = JsonOrdenado::lista();
    for (const QString& poi : poisMonitoramento(motor_.db(), romaneio_))
        pois.acrescenta(poi);
    c.corpo = JsonOrdenado::lista(
        { JsonOrdenado::objeto({ { "idRoute", r.rotaMonitoramentoId }, { "pois", pois } }) });
    c.legendaSucesso = QStringLiteral("ConfirmarCarregamento Romaneio: ") + c.chave;
    c.textoSucesso = QStringLiteral("Carregamento de Pedidos confirmado");
    c.textoFalha = QStringLiteral("Atenção! Falha na Confirmação do Carregamento de Pedidos - ");
    c.sucesso = [](const RespostaApi& resposta) { return resposta.status == 200; };
    // Only a 200 gets here, so a refused confirmation leaves the stored status as it was and the
    // whole send can be repeated.
    c.aoSucesso = [&](const RespostaApi&) { gravaStatusMonitoramento(motor_.db(), empresa_, romaneio_, 1); };
    motor_.chamada(api_, c);
}

// The resource name is a parameter because the first send and the later retry reach the release
// under different names; the route, the texts and the status written are the same for both.
void ServicoPathfind::liberarViagem(const QString& recurso)
{
    const RomaneioViagem r = leRomaneioViagem(motor_.db(), empresa_, romaneio_);
    Chamada c = naRota(recurso, r.rotaMonitoramentoId, QString::number(romaneio_));
    c.progresso = QStringLiteral("Enviando Liberação de Viagem");
    c.metodo = "POST";
    c.legendaSucesso = QStringLiteral("LiberarViagem Romaneio: ") + c.chave;
    c.textoFalha = QStringLiteral("Atenção! Falha na Liberação da Viagem - ");
    // Accepted for processing: any other answer, a 200 included, did not request it.
    c.sucesso = [](const RespostaApi& resposta) { return resposta.status == 202; };
    c.aoSucesso = [&](const RespostaApi&) { gravaStatusMonitoramento(motor_.db(), empresa_, romaneio_, 2); };
    // The catch only completes what the failure row shows and then rethrows, so the caller still
    // stops and the message below, which tells the user the request was sent, is not logged. The
    // name test skips a failure raised while another resource, or none, was current; it compares
    // in upper case, the form nomeRecurso has to be in to match. The address is copied before the
    // replace, so the engine's own template keeps its ":idRoute". Percent-encoding turns a route
    // id of A/1 into A%2F1, so it stays one path segment.
    try {
        motor_.chamada(api_, c);
    } catch (const FalhaMonitoramento&) {
        // The request has no body: the failure row keeps the address instead.
        if (motor_.recursoAtual() && motor_.recursoAtual()->nomeRecurso == recurso.toUpper())
            motor_.vJsonEnvio = QStringLiteral("Apenas url: ")
                + QString(motor_.recursoAtual()->recurso)
                      .replace(QStringLiteral(":idRoute"),
                          QString::fromLatin1(QUrl::toPercentEncoding(r.rotaMonitoramentoId)));
        throw;
    }
    motor_.exibirLog(
        QStringLiteral("Liberação de Viagem enviada, utilize o botão Resolve para verificar se a Viagem "
                       "foi Liberada pelo sistema de monitoramento"),
        CorLog::Destaque);
}

void ServicoPathfind::consultarLiberacaoViagem()
{
    const RomaneioViagem r = leRomaneioViagem(motor_.db(), empresa_, romaneio_);
    Chamada c = naRota(
        QStringLiteral("consultaliberacaoViagem"), r.rotaMonitoramentoId, QString::number(romaneio_));
    c.progresso = QStringLiteral("Consultando Liberação de Viagem");
    c.metodo = "GET";
    c.tipo = Consulta;
    c.legendaSucesso = QStringLiteral("ConsultarLiberacaoViagem Romaneio: ") + c.chave;
    c.textoFalha = QStringLiteral("Atenção! Falha na Consulta da Liberação da Viagem - ");
    // Filled by the callback during the exchange and read after it, so the closing message follows
    // the exchange's own log entry.
    bool liberada = false;
    c.aoSucesso = [&](const RespostaApi& resposta) {
        // The comparison is exact and case-sensitive. Any other status text is no failure: the
        // manifest stays at 2 and the user can check again later.
        liberada = resposta.valor(QStringLiteral("status")) == u"DONE";
        if (liberada)
            gravaStatusMonitoramento(motor_.db(), empresa_, romaneio_, 3);
    };
    motor_.chamada(api_, c);
    if (liberada)
        motor_.exibirLog(QStringLiteral("Processo de Liberação de Viagem Concluído"), CorLog::Verde);
    else
        motor_.exibirLog(
            QStringLiteral("Processo de Liberação Viagem pendente no Pathfind"), CorLog::Destaque);
}

void ServicoPathfind::reverterLiberacaoViagem()
{
    const RomaneioViagem r = leRomaneioViagem(motor_.db(), empresa_, romaneio_);
    Chamada c = naRota(
        QStringLiteral("reverterliberacaoViagem"), r.rotaMonitoramentoId, QString::number(romaneio_));
    c.progresso = QStringLiteral("Revertendo Liberação de Viagem");
    c.metodo = "POST";
    c.tipo = Alteracao;
    c.legendaSucesso = QStringLiteral("Processo de Cancelamento da Liberação de Viagem Concluído");
    c.textoSucesso = QStringLiteral("Liberação de Viagem Cancelada");
    c.textoFalha = QStringLiteral("Atenção! Falha no Cancelamento da Liberação da Viagem - ");
    c.sucesso = [](const RespostaApi&) { return true; }; // the answer's status text decides
    // An HTTP success is not enough here: a 200 whose status text is not REVERTED is reported as a
    // failure. falha() has to leave by exception, otherwise the next statement would set the
    // manifest back to 0 although the release still stands.
    c.aoSucesso = [&](const RespostaApi& resposta) {
        if (resposta.valor(QStringLiteral("status")) != u"REVERTED")
            motor_.falha(c.rotulo, c.legendaFalha,
                QStringLiteral("statuscode: %1 error: %2").arg(resposta.status).arg(resposta.texto),
                QString(), statusDaFalha(resposta.status));
        gravaStatusMonitoramento(motor_.db(), empresa_, romaneio_, 0);
    };
    motor_.chamada(api_, c);
}

// The order matters: the confirmation stores 1 before the release is requested. If the release
// then fails, the manifest stays at 1 and resolveViagem() repeats only the release, without
// confirming the loading again.
void ServicoPathfind::enviaViagem()
{
    motor_.exibirLog(QStringLiteral("Integração Monitoramento de Viagens.."), CorLog::Preto);
    confirmarCarregamento();
    liberarViagem(QStringLiteral("consultarliberacaoViagem"));
}

void ServicoPathfind::resolveViagem()
{
    // The status is read from the database at each run, and one run takes one step: 1 becomes 2,
    // and a later run may turn 2 into 3. With any other status, such as 0 or 3, nothing is sent or
    // logged.
    const int status = statusRomaneio(motor_.db(), empresa_, romaneio_);
    if (status == 1)
        liberarViagem(QStringLiteral("liberarViagem"));
    else if (status == 2)
        consultarLiberacaoViagem();
}

// The status is not looked at first, so the revert is asked of PathFind whatever step the manifest
// has reached.
void ServicoPathfind::cancelaViagem()
{
    reverterLiberacaoViagem();
}

} // namespace rot::monitoring
