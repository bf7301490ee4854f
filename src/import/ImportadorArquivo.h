#pragma once
// The file importers, Roadnet and PathFind: one run of a chosen return file for a
// company, with the closing message the user reads. Their windows show what a run left
// (the inconsistencies); the batch tool prints it.
//
// Result of every processaRetorno variant: the new run's id when the file was imported
// without inconsistencies, 0 when inconsistencies were found (the caller shows them),
// -1 when the run failed (the message was already given).
#include "common/db/Database.h"
#include "common/Interacao.h"
#include "import/DiarioRetorno.h"
#include "import/GravacaoRetorno.h"
#include "import/RetornoRepetido.h"

#include <functional>

namespace rot::retorno
{

class ImportadorArquivoRetorno
{
public:
    ImportadorArquivoRetorno(Database& db, Interacao& ui);
    virtual ~ImportadorArquivoRetorno() = default;
    ImportadorArquivoRetorno(const ImportadorArquivoRetorno&) = delete;
    ImportadorArquivoRetorno& operator=(const ImportadorArquivoRetorno&) = delete;

    // The company's toll expense type (PathFind posts tolls with it; 0: none).
    qlonglong idTipoDespesaPedagio = 0;
    // A dry run: every check and write, then nothing stays.
    bool ensaio = false;
    // A file a standing run of the company already imported: whether to import it again
    // (the batch tool's explicit option). Unset: the user is asked.
    std::function<bool(const ImportacaoAnterior&)> aceitaRepetido;

    // The run with the processing the company's parameters choose.
    virtual qlonglong processaArquivo(const QString& caminho, qlonglong codigo_empresa) = 0;

    // What the last run left: its inconsistencies (in memory only: a run with any is
    // rolled back), its counts and its result.
    const ResultadoImportacao& resultado() const { return resultado_; }
    const QList<Inconsistencia>& inconsistencias() const { return resultado_.inconsistencias; }

protected:
    qlonglong processa(TipoRetorno tipo, const QString& caminho, qlonglong codigo_empresa);
    Database& db() { return db_; }
    // Runs one import with the importers' error handling and closing message.
    qlonglong conclui(const std::function<ResultadoImportacao()>& importa);
    // Refuses (ArquivoRecusado, nothing written) a file already imported and standing,
    // unless the user or the caller's option accepts it again. Dry runs are not asked.
    void confereRepetido(const QString& caminho, qlonglong codigo_empresa, const QByteArray& bytes);

    // What the journal keeps of the run at hand: set before the run starts.
    ExecucaoDiario execucao_;

private:
    // The closing message of a run that ended without throwing, and its outcome.
    struct DesfechoImportacao {
        diario::Desfecho desfecho = diario::Desfecho::Concluido;
        TipoMensagem tipo = TipoMensagem::Informacao;
        QString texto;
    };
    DesfechoImportacao desfechoFinal() const;

    Database& db_;
    Interacao& ui_;
    ResultadoImportacao resultado_;
};

class ImportadorRoadnet : public ImportadorArquivoRetorno
{
public:
    using ImportadorArquivoRetorno::ImportadorArquivoRetorno;
    qlonglong processaRetorno(const QString& caminho, qlonglong codigo_empresa);
    qlonglong processaArquivo(const QString& caminho, qlonglong codigo_empresa) override;
};

class ImportadorPathFind : public ImportadorArquivoRetorno
{
public:
    using ImportadorArquivoRetorno::ImportadorArquivoRetorno;
    // The standard stop layout.
    qlonglong processaRetorno(const QString& caminho, qlonglong codigo_empresa);
    // The stop layout used with trip monitoring: route code, idRoute, point of interest.
    qlonglong processaRetornoMonitorado(const QString& caminho, qlonglong codigo_empresa);
    qlonglong processaArquivo(const QString& caminho, qlonglong codigo_empresa) override;

    // Chosen by the company: trip monitoring on (1) with the PathFind API family ("P").
    bool monitoramento = false;
};

// Visilog's answer (layout 2): the route service's reply, not a file; its runs commit the
// accepted orders even beside rejected ones (import/ImportadorVisilog.h).
class ImportadorVisilog : public ImportadorArquivoRetorno
{
public:
    using ImportadorArquivoRetorno::ImportadorArquivoRetorno;
    // The route list text (`arquivoJSon`) for the company.
    qlonglong processaRetorno(const QString& arquivoJSon, qlonglong codigo_empresa);
    // A reply kept in a file (the batch tool).
    qlonglong processaArquivo(const QString& caminho, qlonglong codigo_empresa) override;

private:
    // The run of a reply once the journal knows where it came from.
    qlonglong importaResposta(const QString& arquivoJSon, qlonglong codigo_empresa);
};

// The messages a run ends with.
QString mensagemSucesso();
QString mensagemInconsistencias();
QString mensagemFalha(const QString& erro);
QString mensagemIdRoute();

} // namespace rot::retorno
