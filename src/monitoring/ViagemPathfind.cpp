// The PathFind trip of a manifest: loading confirmed (status 1), release requested (2),
// release checked until done (3), and the release reverted (back to 0).
#include "monitoring/ConsultasMonitoramento.h"
#include "monitoring/ConsultasTrafegus.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/TextosMonitoramento.h"

#include "common/db/Database.h"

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
    // The manifest number is stored twice, as the failure caption and as the key, so a caller that
    // builds its success caption from c.chave has to do so after this returns. The method, the
    // body and the callbacks are left for the caller to set.
    Chamada c;
    c.recurso = recurso;
    c.rotulo = recurso;
    c.substituicoes.insert(QStringLiteral(":idRoute"), rota);
    c.legendaFalha = romaneio;
    c.chave = romaneio;
    return c;
}

} // namespace

// The route id read from the manifest is used both in the address and in the body. The method has
// no false return: a failure that chamada raises as FalhaMonitoramento passes through to the
// caller, and status 1 is written from the success callback alone.
bool MonitoramentoViagens::ConfirmarCarregamento(qlonglong AIdAPI, const QString& ARecurso)
{
    const qlonglong romaneio = qlonglong(vSequencialRomaneio);
    const RomaneioViagem r = leRomaneioViagem(db_, vCodigoEmpresa, romaneio);
    Chamada c = naRota(ARecurso, r.rotaMonitoramentoId, textoNumero(vSequencialRomaneio));
    c.progresso = QStringLiteral("Enviando Carregamento dos Pedidos");
    c.metodo = "POST";
    // The body is a list with one object, and the places are a list inside it: route R1 with
    // places A and B gives [{"idRoute": "R1", "pois": ["A", "B"]}]. A manifest without places
    // still sends the key, with an empty list.
    JsonOrdenado pois = JsonOrdenado::lista();
    for (const QString& poi : poisMonitoramento(db_, romaneio))
        pois.acrescenta(poi);
    c.corpo = JsonOrdenado::lista(
        { JsonOrdenado::objeto({ { "idRoute", r.rotaMonitoramentoId }, { "pois", pois } }) });
    c.legendaSucesso = QStringLiteral("ConfirmarCarregamento Romaneio: ") + c.chave;
    c.textoSucesso = QStringLiteral("Carregamento de Pedidos confirmado");
    c.textoFalha = QStringLiteral("Atenção! Falha na Confirmação do Carregamento de Pedidos - ");
    c.sucesso = [](const RespostaApi& resposta) { return resposta.status == 200; };
    // Captures the local romaneio by reference, so it may only run inside the chamada call below,
    // while this method is still active.
    c.aoSucesso = [&](const RespostaApi&) { gravaStatusMonitoramento(db_, vCodigoEmpresa, romaneio, 1); };
    chamada(AIdAPI, c);
    return true;
}

// The route id in the address is all this request carries. On success the manifest goes to status
// 2, which is the value resolveViagemPathfind looks for before it checks the outcome.
bool MonitoramentoViagens::LiberarViagem(qlonglong AIdAPI, const QString& ARecurso)
{
    const qlonglong romaneio = qlonglong(vSequencialRomaneio);
    const RomaneioViagem r = leRomaneioViagem(db_, vCodigoEmpresa, romaneio);
    Chamada c = naRota(ARecurso, r.rotaMonitoramentoId, textoNumero(vSequencialRomaneio));
    c.progresso = QStringLiteral("Enviando Liberação de Viagem");
    c.metodo = "POST";
    c.legendaSucesso = QStringLiteral("LiberarViagem Romaneio: ") + c.chave;
    c.textoFalha = QStringLiteral("Atenção! Falha na Liberação da Viagem - ");
    // Accepted for processing: any other answer, a 200 included, did not request it.
    c.sucesso = [](const RespostaApi& resposta) { return resposta.status == 202; };
    c.aoSucesso = [&](const RespostaApi&) { gravaStatusMonitoramento(db_, vCodigoEmpresa, romaneio, 2); };
    // The handler only fills vJsonEnvio and rethrows, so the caller still sees the failure and the
    // log line below is skipped. The name test keeps the address of another resource out of the
    // row. The route id is percent-encoded, so "a/b" is recorded as "a%2Fb".
    try {
        chamada(AIdAPI, c);
    } catch (const FalhaMonitoramento&) {
        // The request has no body: the failure row keeps the address instead.
        if (recursoAtual() && recursoAtual()->nomeRecurso == ARecurso.toUpper())
            vJsonEnvio = QStringLiteral("Apenas url: ")
                + QString(recursoAtual()->recurso)
                      .replace(QStringLiteral(":idRoute"),
                          QString::fromLatin1(QUrl::toPercentEncoding(r.rotaMonitoramentoId)));
        throw;
    }
    exibirLog(
        QStringLiteral("Liberação de Viagem enviada, utilize o botão Resolve para verificar se a Viagem "
                       "foi Liberada pelo sistema de monitoramento"),
        CorLog::Destaque);
    return true;
}

// Returns whether the release is finished, not whether the call worked. An answer other than DONE
// gives false and leaves the stored status alone, so the check can be repeated.
bool MonitoramentoViagens::ConsultarLiberacaoViagem(qlonglong AIdAPI, const QString& ARecurso)
{
    const qlonglong romaneio = qlonglong(vSequencialRomaneio);
    const RomaneioViagem r = leRomaneioViagem(db_, vCodigoEmpresa, romaneio);
    Chamada c = naRota(ARecurso, r.rotaMonitoramentoId, textoNumero(vSequencialRomaneio));
    c.progresso = QStringLiteral("Consultando Liberação de Viagem");
    c.metodo = "GET";
    c.tipo = Consulta;
    c.legendaSucesso = QStringLiteral("ConsultarLiberacaoViagem Romaneio: ") + c.chave;
    c.textoFalha = QStringLiteral("Atenção! Falha na Consulta da Liberação da Viagem - ");
    // Read after chamada returns, so the callback has to run inside that call; if it does not run,
    // the release counts as pending.
    bool liberada = false;
    c.aoSucesso = [&](const RespostaApi& resposta) {
        liberada = resposta.valor(QStringLiteral("status")) == u"DONE";
        if (liberada)
            gravaStatusMonitoramento(db_, vCodigoEmpresa, romaneio, 3);
    };
    chamada(AIdAPI, c);
    if (liberada)
        exibirLog(QStringLiteral("Processo de Liberação de Viagem Concluído"), CorLog::Verde);
    else
        exibirLog(QStringLiteral("Processo de Liberação Viagem pendente no Pathfind"), CorLog::Destaque);
    return liberada;
}

// Status 0 matches neither branch of resolveViagemPathfind, so after a reversal that method only
// rereads the manifest until a loading is confirmed again.
bool MonitoramentoViagens::ReverterLiberacaoViagem(qlonglong AIdAPI, const QString& ARecurso)
{
    const qlonglong romaneio = qlonglong(vSequencialRomaneio);
    const RomaneioViagem r = leRomaneioViagem(db_, vCodigoEmpresa, romaneio);
    Chamada c = naRota(ARecurso, r.rotaMonitoramentoId, textoNumero(vSequencialRomaneio));
    c.progresso = QStringLiteral("Revertendo Liberação de Viagem");
    c.metodo = "POST";
    c.tipo = Alteracao;
    c.legendaSucesso = QStringLiteral("Processo de Cancelamento da Liberação de Viagem Concluído");
    c.textoSucesso = QStringLiteral("Liberação de Viagem Cancelada");
    c.textoFalha = QStringLiteral("Atenção! Falha no Cancelamento da Liberação da Viagem - ");
    c.sucesso = [](const RespostaApi&) { return true; }; // the answer's status text decides
    // Since c.sucesso accepts any HTTP status, a refusal is caught here: a 500 and a 200 whose
    // status text is not REVERTED both end in falha. The code counts on falha not returning, or
    // the write of 0 below would run as well.
    c.aoSucesso = [&](const RespostaApi& resposta) {
        if (resposta.valor(QStringLiteral("status")) != u"REVERTED")
            falha(c.rotulo, c.legendaFalha,
                QStringLiteral("statuscode: %1 error: %2").arg(resposta.status).arg(resposta.texto),
                QString(), statusDaFalha(resposta.status));
        gravaStatusMonitoramento(db_, vCodigoEmpresa, romaneio, 0);
    };
    chamada(AIdAPI, c);
    return true;
}

// There is no handler here, so a FalhaMonitoramento from either step leaves before the manifest is
// reread.
void MonitoramentoViagens::enviaViagemPathfind(qlonglong AIdAPI)
{
    exibirLog(QStringLiteral("Integração Monitoramento de Viagens.."), CorLog::Preto);
    if (ConfirmarCarregamento(AIdAPI, QStringLiteral("confirmarCarregamento")))
        LiberarViagem(AIdAPI, QStringLiteral("consultarliberacaoViagem"));
    releRomaneio();
}

// The status is read from the database at each call and moves the trip one step at most: from 1
// the release is requested, and a second call, now at 2, checks it. At any other value the
// manifest is only reread.
void MonitoramentoViagens::resolveViagemPathfind(qlonglong AIdAPI)
{
    const int status = statusRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    if (status == 1)
        LiberarViagem(AIdAPI, QStringLiteral("liberarViagem"));
    else if (status == 2)
        ConsultarLiberacaoViagem(AIdAPI, QStringLiteral("consultaliberacaoViagem"));
    releRomaneio();
}

// No status is tested first; the answer of the service decides whether there was a release to
// revert.
void MonitoramentoViagens::cancelaViagemPathfind(qlonglong AIdAPI)
{
    ReverterLiberacaoViagem(AIdAPI, QStringLiteral("reverterliberacaoViagem"));
    releRomaneio();
}

} // namespace rot::monitoring
