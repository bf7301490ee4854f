#pragma once
// The registration query: asks the company's NF-e document manager for a customer's
// state tax registration (SEFAZ) and reduces the answer to one code. It is never shown;
// its progress text (LProgresso) goes to whoever listens.
//
// The registry's answers are cached for a day per CNPJ and state in NORAX.CACHE_CADASTRO,
// so a customer is asked at most once a day however many of its orders are checked. A
// status that is no answer (a paused or refusing service) is never cached: the next check
// asks again.
#include "export/sefaz/CadastroSefaz.h"

#include <functional>
#include <memory>
#include <optional>
#include <QHash>
#include <QList>
#include <utility>

namespace rot
{
class Database;
namespace http
{
class HttpExchange;
struct FimTroca;
struct HttpRequest;
} // namespace http
} // namespace rot

namespace rot::sefaz
{

// Codes of ConsultaCNPJ.
enum CodigoConsulta : int {
    Habilitado = 0,
    NaoHabilitado = 1,
    UfSemWebservice = 2,
    // No answer about the customer: missing settings, network, the document manager, or
    // a registry status that is no answer (service paused, request refused, unknown code).
    NaoConsultado = 9,
    Isento = -1, // the registry answered that the document is not a taxpayer in the state
};

// What the document manager gave for one consultation: its reply (from the service or
// from the cache), or why there is none.
struct RespostaEDoc {
    std::optional<QString> texto;
    QString falha;
    bool daRede = false; // just received: kept in the cache when it is an answer
};

// The customer's key in the cache: CNPJ digits and state in capitals. The service is asked
// for the CNPJ as the customer stores it (requisicaoCadastro).
QString cnpjDaConsulta(const QString& cnpj);
QString ufDaConsulta(const QString& uf);

class TF_SEFAZ
{
public:
    explicit TF_SEFAZ(Database& db);
    ~TF_SEFAZ();
    TF_SEFAZ(const TF_SEFAZ&) = delete;
    TF_SEFAZ& operator=(const TF_SEFAZ&) = delete;

    // The customer's registration in the state, as a CodigoConsulta. `empresa` is kept for
    // the callers' sake: the settings are those of the connection's current company.
    int ConsultaCNPJ(const QString& cnpj, const QString& uf, qlonglong empresa);
    // Fills `cadastro` from the document manager (or the cache). A failure leaves
    // SituacaoRetorno empty, puts its text in MotivoRetorno and returns false.
    bool ConsultaCadastroEDoc(const QString& cnpj, const QString& uf, TXMLCadastro& cadastro);

    // The same two steps for a reply obtained beforehand (several customers asked at once).
    int ConsultaCNPJ(const QString& cnpj, const QString& uf, const RespostaEDoc& resposta);

    // Whether the current company has document-manager settings (a database failure
    // throws rot::Error).
    bool temParametros();
    // The registration query of a customer; needs the settings. The documents go as the
    // ERP stores them (the customer's `documento`, the company's CGC), punctuation included.
    http::HttpRequest requisicaoCadastro(const QString& documento, const QString& uf);
    // The reply of an ended query, or why there is none (a failure, an HTTP error status).
    static RespostaEDoc respostaDaTroca(const http::FimTroca& fim);
    // Whether a received reply goes into the cache, so that later consultations of the
    // customer read it from there.
    static bool respostaGuardavel(const QString& texto);
    // The usable cached replies of these customers (CNPJ digits, state), by cnpj + "_" + uf;
    // one statement for all of them.
    QHash<QString, QString> respostasEmCache(const QList<std::pair<QString, QString>>& clientes);
    static QString chaveCache(const QString& cnpj, const QString& uf);

    TXMLCadastro XMLCadastro;
    QString LProgresso;
    std::function<void(const QString&)> aoProgredir;
    // Longest silence of the document manager (the read time-out).
    int tempoLimiteMs = 12000;
    // A check of many customers: how many queries are in flight together (setting
    // sefaz_simultaneas) and how long the queries may take in all before the customers not
    // yet answered are left "not consulted" (setting sefaz_tempo_total, in seconds; 0: no
    // limit).
    int simultaneas = 6;
    int tempoTotalMs = 300000;

private:
    // The company's document-manager settings, read once per query object (a check reads
    // them for every consulted order otherwise); nothing when the company has none.
    struct ParametrosEDoc {
        QString cnpjEmpresa;
        QString base;
        QString grupo;
        QString usuario;
        QString senha;
    };
    const std::optional<ParametrosEDoc>& parametros();

    void progresso(const QString& texto);
    RespostaEDoc obtemResposta(const QString& documento, const QString& uf);
    bool interpretaCadastro(
        const RespostaEDoc& resposta, const QString& cnpj, const QString& uf, TXMLCadastro& cadastro);
    QString cidadePorIbge(const QString& codigo, const QString& uf);
    QString respostaEmCache(const QString& cnpj, const QString& uf);
    void guardaEmCache(const QString& cnpj, const QString& uf, const QString& resposta);
    QString inscricaoDoCliente(const QString& cnpj);

    Database& db_;
    std::unique_ptr<http::HttpExchange> http_;
    std::optional<std::optional<ParametrosEDoc>> parametros_;
};

} // namespace rot::sefaz
