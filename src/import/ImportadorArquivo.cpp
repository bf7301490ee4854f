/*
 * Imports return files and Visilog replies, and tells the user and the journal how each import
 * ended. Every entry point fills execucao_ with the data for the journal entry, then hands conclui
 * a function that does the import. File imports go through processa, which reads the file, checks
 * for an earlier import, parses and writes; Visilog text goes to its own import function. conclui
 * turns the result, or an Error thrown on the way, into one outcome, which it journals, shows and
 * reduces to the returned number. execucao_ has to be set before conclui runs, because the journal
 * entry is written from it even when the import fails.
 */
#include "import/ImportadorArquivo.h"

#include "common/Error.h"
#include "import/ArquivoRetorno.h"
#include "import/ImportadorVisilog.h"
#include "import/LeitorPathFind.h"
#include "import/LeitorRoadnet.h"

#include <QFileInfo>

namespace rot::retorno
{

QString mensagemSucesso()
{
    return QStringLiteral("Arquivo importado com sucesso!");
}

QString mensagemInconsistencias()
{
    return QStringLiteral(
        "Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.");
}

QString mensagemFalha(const QString& erro)
{
    return QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: ") + erro;
}

QString mensagemIdRoute()
{
    return QStringLiteral("Atenção, todos os pedidos devem ter o mesmo idRoute.");
}

ImportadorArquivoRetorno::ImportadorArquivoRetorno(Database& db, Interacao& ui)
    : db_(db)
    , ui_(ui)
{
}

qlonglong ImportadorArquivoRetorno::processa(
    TipoRetorno tipo, const QString& caminho, qlonglong codigo_empresa)
{
    // The bytes start empty and are filled once the file has been read, so a file that can't be
    // read is journaled with its name but no content. Both PathFind layouts are recorded under the
    // same origin.
    execucao_ = { .empresa = codigo_empresa,
        .origem = tipo == TipoRetorno::Roadnet ? QStringLiteral("ROADNET") : QStringLiteral("PATHFIND"),
        .nomeArquivo = QFileInfo(caminho).fileName(),
        .bytes = {} };
    return conclui([&] {
        ui_.progressoInicia(2, QStringLiteral("Lendo o arquivo de retorno..."));
        ui_.processaEventos();
        const QByteArray bytes = leArquivoRetorno(caminho,
            tipo == TipoRetorno::Roadnet ? &conferePrimeiraLinhaRoadnet : &conferePrimeiraLinhaPathFind);
        // Kept before the checks that follow, so the journal entry has the content even when the
        // file is then refused as a repeat or fails to parse.
        execucao_.bytes = bytes;
        confereRepetido(caminho, codigo_empresa, bytes);
        const RetornoLido lido
            = tipo == TipoRetorno::Roadnet ? leRetornoRoadnet(bytes) : leRetornoPathFind(bytes, tipo);
        ui_.progressoAvanca(1,
            ensaio ? QStringLiteral("Simulando a importação das rotas...")
                   : QStringLiteral("Importando as rotas..."));
        ui_.processaEventos();
        // The commit policy and transaction owner are left at their defaults: all or nothing, in a
        // transaction the run itself ends.
        return importaRetorno(db_, lido,
            { .empresa = codigo_empresa,
                .idTipoDespesaPedagio = idTipoDespesaPedagio,
                .nomeArquivo = QFileInfo(caminho).fileName(),
                .arquivo = bytes,
                .ensaio = ensaio });
    });
}

// Looks for an earlier import by company and content; the path only supplies the name shown in the
// message. Returning lets the import go on, while a refusal leaves by exception, which conclui
// reports as Recusado with result -1.
void ImportadorArquivoRetorno::confereRepetido(
    const QString& caminho, qlonglong codigo_empresa, const QByteArray& bytes)
{
    // A dry run keeps nothing, so there is no repeat to confirm.
    if (ensaio)
        return;
    const std::optional<ImportacaoAnterior> anterior = importacaoAnterior(db_, codigo_empresa, bytes);
    if (!anterior)
        return;
    const QString descricao = descricaoRepetido(QFileInfo(caminho).fileName(), *anterior);
    // When aceitaRepetido is set it decides alone and the dialog is not shown.
    const bool aceito = aceitaRepetido
        ? aceitaRepetido(*anterior)
        : ui_.mensagem(descricao + QStringLiteral(" Deseja importá-lo novamente?"), TipoMensagem::Confirmacao,
              Botoes::SimNao)
            == Resposta::Sim;
    if (!aceito)
        throw ArquivoRecusado(descricao + QStringLiteral(" Nada foi importado."));
}

// Runs the import and reports its end. An ArquivoRecusado shows only its own message, while
// another Error gets the failure prefix; both return -1. Other exception types pass through
// without a journal entry or message, and only the progress panel is closed.
qlonglong ImportadorArquivoRetorno::conclui(const std::function<ResultadoImportacao()>& importa)
{
    resultado_ = ResultadoImportacao {};
    // Set here as well because an import that throws never assigns resultado_, and the journal
    // still receives it.
    resultado_.ensaio = ensaio;
    // The progress panel says what the run is doing; hidden again however it ends.
    struct Progresso {
        Interacao& ui;
        ~Progresso()
        {
            // An exception leaving a destructor ends the program, so it has to stop here.
            try {
                ui.progressoTermina();
            } catch (...) {
                // the run's own outcome is what matters
            }
        }
    } progresso { ui_ };
    DesfechoImportacao desfecho;
    try {
        resultado_ = importa();
        desfecho = desfechoFinal();
    } catch (const ArquivoRecusado& e) {
        // Not a return file at all (or one the user chose not to import again): its own
        // message only.
        resultado_.resultado = -1;
        desfecho = { diario::Desfecho::Recusado, TipoMensagem::Informacao, e.message() };
    } catch (const Error& e) {
        resultado_.resultado = -1;
        desfecho = { diario::Desfecho::Falhou, TipoMensagem::Erro, mensagemFalha(e.message()) };
    }
    // Closes the panel before the message appears. The guard calls progressoTermina again on
    // leaving, so that call must tolerate a panel already closed.
    ui_.progressoTermina();
    // The run has ended (committed or rolled back): its journal entry goes first, so a
    // user who reads the message and looks finds it.
    registraRetorno(db_, execucao_, resultado_, desfecho.desfecho, desfecho.texto);
    ui_.mensagem(desfecho.texto, desfecho.tipo);
    return resultado_.resultado;
}

qlonglong ImportadorVisilog::processaRetorno(const QString& arquivoJSon, qlonglong codigo_empresa)
{
    execucao_ = { .empresa = codigo_empresa,
        .origem = QStringLiteral("VISILOG"),
        .nomeArquivo = QString::fromLatin1(kArquivoVisilog),
        .bytes = arquivoJSon.toUtf8() };
    return importaResposta(arquivoJSon, codigo_empresa);
}

qlonglong ImportadorVisilog::processaArquivo(const QString& caminho, qlonglong codigo_empresa)
{
    execucao_ = { .empresa = codigo_empresa,
        .origem = QStringLiteral("VISILOG"),
        .nomeArquivo = QFileInfo(caminho).fileName(),
        .bytes = {} };
    try {
        execucao_.bytes = leArquivoRetorno(caminho);
    } catch (const Error& e) {
        // The same failure message as a run that fails.
        return conclui([&]() -> ResultadoImportacao { throw e; });
    }
    // Decoding replaces invalid UTF-8 sequences, but the journal keeps the bytes as read.
    return importaResposta(QString::fromUtf8(execucao_.bytes), codigo_empresa);
}

qlonglong ImportadorVisilog::importaResposta(const QString& arquivoJSon, qlonglong codigo_empresa)
{
    return conclui([&] {
        return importaRetornoVisilog(db(), arquivoJSon, { .empresa = codigo_empresa, .ensaio = ensaio });
    });
}

// Picks the outcome of an import that returned without throwing; the first match wins, so the
// order matters. A dry run with result 0 gets the inconsistency text plus the simulation note,
// whereas one with result 57, 3 romaneios and 40 orders reaches the simulation summary with those
// two counts.
ImportadorArquivoRetorno::DesfechoImportacao ImportadorArquivoRetorno::desfechoFinal() const
{
    const ResultadoImportacao& r = resultado_;
    const QString nadaGravado = QStringLiteral(" Simulação: nada foi gravado.");
    // Tested before the dry-run case, or a simulated reply without routes would be announced as
    // ready to import.
    if (r.semRotas)
        return { diario::Desfecho::Concluido, TipoMensagem::Aviso, mensagemSemRotasVisilog() };
    if (r.resultado == -1 && r.idRouteDivergente)
        return { diario::Desfecho::Recusado, TipoMensagem::Erro,
            mensagemIdRoute() + (r.ensaio ? nadaGravado : QString()) };
    if (r.resultado == 0)
        return { diario::Desfecho::Inconsistencias, TipoMensagem::Erro,
            mensagemInconsistencias() + (r.ensaio ? nadaGravado : QString()) };
    if (r.ensaio)
        return { diario::Desfecho::Concluido, TipoMensagem::Informacao,
            QStringLiteral("Simulação concluída: o arquivo pode ser importado sem inconsistências "
                           "(%1 romaneio(s), %2 pedido(s)). Nada foi gravado.")
                .arg(r.romaneios)
                .arg(r.pedidosVinculados) };
    return { diario::Desfecho::Concluido, TipoMensagem::Informacao, mensagemSucesso() };
}

qlonglong ImportadorRoadnet::processaRetorno(const QString& caminho, qlonglong codigo_empresa)
{
    return processa(TipoRetorno::Roadnet, caminho, codigo_empresa);
}

qlonglong ImportadorRoadnet::processaArquivo(const QString& caminho, qlonglong codigo_empresa)
{
    return processaRetorno(caminho, codigo_empresa);
}

qlonglong ImportadorPathFind::processaRetorno(const QString& caminho, qlonglong codigo_empresa)
{
    return processa(TipoRetorno::PathFind, caminho, codigo_empresa);
}

qlonglong ImportadorPathFind::processaRetornoMonitorado(const QString& caminho, qlonglong codigo_empresa)
{
    return processa(TipoRetorno::PathFindMonitoramento, caminho, codigo_empresa);
}

qlonglong ImportadorPathFind::processaArquivo(const QString& caminho, qlonglong codigo_empresa)
{
    // The monitoramento flag selects the layout passed on to the PathFind parser; the rest of the
    // path is the same.
    return monitoramento ? processaRetornoMonitorado(caminho, codigo_empresa)
                         : processaRetorno(caminho, codigo_empresa);
}

} // namespace rot::retorno
