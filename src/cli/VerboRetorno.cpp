// `retorno`: "Processar Retorno" without a window, by the company's planner: a return
// file (Roadnet or PathFind) or Visilog's routes of a period give the run's id whenever
// something was committed, the inconsistencies when it found any, and an exit code a
// script can tell apart: 0 imported, 3 imported with inconsistencies (Visilog keeps the
// accepted orders), 1 nothing imported; no route in a Visilog reply is not a failure.
// --ensaio checks and writes everything inside the run's transaction and keeps nothing. Ravex 2.0's routes
// are fetched and imported by the trip-monitoring engine, whose log lines are printed; a failure, or a route
// with a rejected order, gives a failure exit code.
#include "cli/Saida.h"
#include "cli/Verbos.h"
#include "common/InteracaoRoteirizada.h"
#include "console/Layout.h"
#include "console/ListasPedidos.h"
#include "import/ImportadorArquivo.h"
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

// The engine's "Processa Retorno" for the company, its lines on standard output.
int retornoRavex(Database& db, Interacao& ui, qlonglong empresa)
{
    monitoring::SaidaTerminal saida(stdout);
    monitoring::MonitoramentoViagens motor(db, saida, ui);
    motor.vCodigoEmpresa = empresa;
    motor.FormShow();
    const bool semErro = motor.btnProcessaRetornoClick();
    std::fflush(stdout);
    return semErro && motor.vRetornoConcluido ? SaidaOk : SaidaFalha;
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
    const bool ravex
        = Layout(layoutExportacao(parametros)).importacaoRetorno() == ImportacaoRetorno::MonitoramentoRavex;
    if (ravex && (opcoes.tem("arquivo") || periodo))
        return c.recusa(QStringLiteral(
            "o Ravex 2.0 devolve as rotas pela API de monitoramento: sem --arquivo, --de e --ate"));
    if (ravex && ensaio)
        return c.recusa(
            QStringLiteral("--ensaio não vale para o Ravex 2.0 (cada pedido é gravado ao ser vinculado)"));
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

    if (ravex)
        return retornoRavex(db, ui, empresa);
    const std::unique_ptr<retorno::ImportadorArquivoRetorno> importador
        = retorno::importadorDoLayout(db, ui, parametros);
    if (!importador) {
        err << "Erro: o roteirizador da empresa " << empresa << " não devolve arquivo de retorno "
            << "(ou o seu retorno ainda não está disponível nesta versão).\n";
        return SaidaFalha;
    }
    importador->ensaio = ensaio;
    qlonglong resultado = -1;
    if (periodo) {
        auto* visilog = dynamic_cast<retorno::ImportadorVisilog*>(importador.get());
        if (!visilog) {
            err << "Erro: o roteirizador da empresa " << empresa << " devolve arquivo: informe --arquivo.\n";
            return SaidaFalha;
        }
        // The period as the console's boxes show it.
        const QString rotas
            = visilog::BuscaRotasVisilog(parametros, periodo->inicio.toString(QStringLiteral("dd/MM/yyyy")),
                periodo->fim.toString(QStringLiteral("dd/MM/yyyy")));
        resultado = visilog->processaRetorno(rotas, empresa);
    } else {
        resultado = importador->processaArquivo(caminho, empresa);
    }
    const retorno::ResultadoImportacao& r = importador->resultado();
    if (r.semRotas)
        return SaidaOk; // the run said so; nothing to import is not a failure
    if (resultado > 0) {
        if (ensaio)
            return escreveSaida(QStringLiteral("ensaio: %1 romaneio(s), %2 pedido(s); nada foi gravado\n")
                                    .arg(r.romaneios)
                                    .arg(r.pedidosVinculados));
        return escreveSaida(QString::number(resultado) + QLatin1Char('\n'));
    }
    // Visilog commits the accepted orders beside the rejected ones: the run exists.
    const bool parcial = resultado == 0 && r.gravado;
    QString texto = parcial ? QString::number(r.idRetorno) + QLatin1Char('\n') : QString();
    if (!r.inconsistencias.isEmpty()) {
        texto += QStringLiteral("Pedido").rightJustified(10) + QStringLiteral("  ")
            + QStringLiteral("Placa").leftJustified(10) + QStringLiteral("  ")
            + QStringLiteral("Romaneio").rightJustified(10) + QStringLiteral("  Mensagem\n");
        for (const retorno::Inconsistencia& i : r.inconsistencias)
            texto += linhaInconsistencia(i);
    }
    if (texto.isEmpty())
        return SaidaFalha;
    const int escrita = escreveSaida(texto);
    return parcial && escrita == SaidaOk ? SaidaParcial : SaidaFalha;
}

} // namespace rot::cli
