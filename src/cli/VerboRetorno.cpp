// `retorno`: "Processar Retorno" without a window, through the import core's one dispatch
// by the company's planner (import/DespachoRetorno.h): a return file (Roadnet or
// PathFind), Visilog's routes of a period (or a reply kept in a file), or Ravex 2.0's
// routes fetched by the trip-monitoring engine and imported by the import wing. Standard
// output keeps the result alone: the run's id whenever something was committed (Ravex:
// one run per route, one id a line), then the orders left out when any; what the run
// says (messages, the engine's lines) goes to standard error. The exit code a script can
// tell apart: 0 imported (or nothing to import), 3 imported with inconsistencies
// (something committed beside what was refused or not reached), 1 nothing imported.
// --ensaio checks and writes everything inside the run's transaction and keeps nothing
// (not for Ravex, whose routes are committed one by one).
#include "cli/Saida.h"
#include "cli/Verbos.h"
#include "common/InteracaoRoteirizada.h"
#include "console/ListasPedidos.h"
#include "import/DespachoRetorno.h"
#include "import/visilog/VisiLog_Rotas_PRO_WSSoap.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/SaidaLog.h"

#include <cstdio>
#include <QFileInfo>
#include <QTextStream>

namespace rot::cli
{

namespace
{

QString linhaInconsistencia(const retorno::Inconsistencia& i)
{
    return QString::number(i.pedido).rightJustified(10) + QStringLiteral("  ") + i.placa.leftJustified(10)
        + QStringLiteral("  ") + QString::number(i.romaneio).rightJustified(10) + QStringLiteral("  ")
        + i.descricao + QLatin1Char('\n');
}

// The inconsistencies as a table under its header; nothing when there are none.
QString tabelaInconsistencias(const QList<retorno::Inconsistencia>& inconsistencias)
{
    if (inconsistencias.isEmpty())
        return {};
    QString texto = QStringLiteral("Pedido").rightJustified(10) + QStringLiteral("  ")
        + QStringLiteral("Placa").leftJustified(10) + QStringLiteral("  ")
        + QStringLiteral("Romaneio").rightJustified(10) + QStringLiteral("  Mensagem\n");
    for (const retorno::Inconsistencia& i : inconsistencias)
        texto += linhaInconsistencia(i);
    return texto;
}

// The engine's "Processa Retorno" for the company, with the import wing's writer of its
// routes; its lines on standard error.
bool retornoRavex(Database& db, Interacao& ui, qlonglong empresa, retorno::ImportacaoRota& importacao)
{
    monitoring::SaidaTerminal saida(stderr);
    monitoring::MonitoramentoViagens motor(db, saida, ui);
    motor.vCodigoEmpresa = empresa;
    motor.importacaoRetorno = &importacao;
    motor.FormShow();
    const bool semErro = motor.btnProcessaRetornoClick();
    std::fflush(stderr);
    return semErro && motor.vRetornoConcluido;
}

// Ravex: the committed runs, one id a line, and the orders left out; 0 when the whole
// window was imported, 3 when something was committed but not everything went through (a
// rejected order, or a failure after some routes), 1 when nothing was committed.
int saidaRavex(const retorno::DesfechoRetorno& d)
{
    QString texto;
    for (qlonglong id : d.execucoesRavex)
        texto += QString::number(id) + QLatin1Char('\n');
    texto += tabelaInconsistencias(d.rejeitadosRavex);
    const int escrita = texto.isEmpty() ? SaidaOk : escreveSaida(texto);
    if (escrita != SaidaOk)
        return escrita;
    if (d.ravexConcluido)
        return SaidaOk;
    return d.execucoesRavex.isEmpty() ? SaidaFalha : SaidaParcial;
}

} // namespace

Recusa confereRetorno(const Opcoes& opcoes)
{
    if (opcoes.tem("arquivo")) {
        if (opcoes.tem("de") || opcoes.tem("ate"))
            return QStringLiteral("--de e --ate valem só sem --arquivo (as rotas do Visilog)");
        if (!QFileInfo(opcoes.valor("arquivo")).isFile())
            return QStringLiteral("--arquivo não é um arquivo: %1").arg(opcoes.valor("arquivo"));
    } else if (opcoes.tem("de") != opcoes.tem("ate")) {
        return QStringLiteral("informe --de e --ate para as rotas do Visilog");
    }
    return std::nullopt;
}

int verboRetorno(const ContextoVerbo& c)
{
    const Opcoes& opcoes = c.opcoes;
    QTextStream& err = c.erros;
    Database& db = c.db;
    const qlonglong empresa = c.empresa;
    const std::optional<Periodo>& periodo = c.periodo;
    const QString caminho = opcoes.valor("arquivo");
    const bool ensaio = opcoes.tem("ensaio");

    const Result parametros = abreParametros(db, empresa);
    const bool ravex = retorno::planoRetorno(parametros).origem == ImportacaoRetorno::MonitoramentoRavex;
    if (ravex && (opcoes.tem("arquivo") || periodo))
        return c.recusa(QStringLiteral(
            "o Ravex 2.0 devolve as rotas pela API de monitoramento: sem --arquivo, --de e --ate"));
    if (ravex && ensaio)
        return c.recusa(
            QStringLiteral("--ensaio não vale para o Ravex 2.0 (cada rota é gravada ao ser importada)"));
    if (!ravex && !opcoes.tem("arquivo") && !periodo)
        return c.recusa(QStringLiteral("informe --arquivo, ou --de e --ate para as rotas do Visilog"));

    InteracaoRoteirizada ui;
    ui.setRespostaPadrao(opcoes.tem("sim") || ensaio ? Resposta::Sim : Resposta::Nao);
    // What the run says goes to standard error; standard output keeps the result alone.
    ui.setEco([&err](const InteracaoRoteirizada::Mensagem& m) {
        if (m.tipo == TipoMensagem::Confirmacao)
            return;
        err << (m.tipo == TipoMensagem::Erro ? QStringLiteral("Erro: ") : QString())
            << QString(m.texto).replace(u'\r', u'\n') << '\n';
        err.flush();
    });
    if (!ensaio && !ui.confirma(QStringLiteral("Deseja Confirmar o Processo de Retorno?"))) {
        err << "Nada foi feito: confirme o processo de retorno com --sim.\n";
        return SaidaFalha;
    }

    retorno::EtapasRetorno etapas;
    etapas.ensaio = ensaio;
    bool repetidoRecusado = false;
    etapas.repetido = [&](const retorno::ImportacaoAnterior&) {
        repetidoRecusado = !opcoes.tem("reimportar");
        return !repetidoRecusado;
    };
    if (opcoes.tem("arquivo"))
        etapas.arquivo = [&] { return std::optional(retorno::ArquivoEscolhido { caminho, ensaio }); };
    if (periodo)
        etapas.rotasVisilog = [&] {
            // The period as the console's boxes show it.
            return visilog::BuscaRotasVisilog(parametros,
                periodo->inicio.toString(QStringLiteral("dd/MM/yyyy")),
                periodo->fim.toString(QStringLiteral("dd/MM/yyyy")));
        };
    etapas.retornoRavex
        = [&](retorno::ImportacaoRota& importacao) { return retornoRavex(db, ui, empresa, importacao); };
    const retorno::DesfechoRetorno d = retorno::processaRetorno(db, ui, empresa, parametros, etapas);
    if (ravex)
        return saidaRavex(d);
    if (!d.importador) {
        err << "Erro: o roteirizador da empresa " << empresa << " não devolve arquivo de retorno "
            << "(ou o seu retorno ainda não está disponível nesta versão).\n";
        return SaidaFalha;
    }
    if (!d.executado) {
        err << "Erro: o roteirizador da empresa " << empresa << " devolve arquivo: informe --arquivo.\n";
        return SaidaFalha;
    }
    if (repetidoRecusado) {
        err << "Para importar o mesmo arquivo novamente, use --reimportar.\n";
        return SaidaFalha;
    }
    const retorno::ResultadoImportacao& r = d.importador->resultado();
    if (r.semRotas)
        return SaidaOk; // the run said so; nothing to import is not a failure
    if (d.resultado > 0) {
        if (ensaio)
            return escreveSaida(QStringLiteral("ensaio: %1 romaneio(s), %2 pedido(s); nada foi gravado\n")
                                    .arg(r.romaneios)
                                    .arg(r.pedidosVinculados));
        return escreveSaida(QString::number(d.resultado) + QLatin1Char('\n'));
    }
    // Visilog commits the accepted orders beside the rejected ones: the run exists.
    const bool parcial = d.resultado == 0 && r.gravado;
    const QString texto = (parcial ? QString::number(r.idRetorno) + QLatin1Char('\n') : QString())
        + tabelaInconsistencias(r.inconsistencias);
    if (texto.isEmpty())
        return SaidaFalha;
    const int escrita = escreveSaida(texto);
    return parcial && escrita == SaidaOk ? SaidaParcial : SaidaFalha;
}

} // namespace rot::cli
