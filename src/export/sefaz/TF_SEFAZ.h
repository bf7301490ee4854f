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

namespace rot
{
class Database;
namespace http
{
class HttpExchange;
}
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

    TXMLCadastro XMLCadastro;
    QString LProgresso;
    std::function<void(const QString&)> aoProgredir;
    // Longest silence of the document manager (the read time-out).
    int tempoLimiteMs = 12000;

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
    QString cidadePorIbge(const QString& codigo, const QString& uf);
    QString respostaEmCache(const QString& cnpj, const QString& uf);
    void guardaEmCache(const QString& cnpj, const QString& uf, const QString& resposta);
    QString inscricaoDoCliente(const QString& cnpj);

    Database& db_;
    std::unique_ptr<http::HttpExchange> http_;
    std::optional<std::optional<ParametrosEDoc>> parametros_;
};

} // namespace rot::sefaz
