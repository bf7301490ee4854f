#pragma once
// The engine every monitoring service talks through: the company's monitoring parameters,
// the request shape (chamada: resource and login checks, the request on the API's address
// with the authentication Autenticacao chose, the answer read as a JSON object, the
// success test; on success a green line and a log entry, on failure a red line and an
// abort), the integration log, the masking of every secret it met and the progress log.
//
// It also keeps the state of the operation at hand that its error path writes: the last
// failure (status, resource, body, text, caption) and whether an earlier step failed.
#include "common/db/Result.h"
#include "monitoring/Chamada.h"
#include "monitoring/ConsultasMonitoramento.h"
#include "monitoring/SaidaLog.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace rot
{
class Database;
class Interacao;
namespace http
{
class HttpExchange;
}
} // namespace rot

namespace rot::monitoring
{

class MotorMonitoramento
{
public:
    MotorMonitoramento(Database& db, SaidaLog& saida, Interacao& interacao,
        CredenciaisInstalacao credenciais = CredenciaisInstalacao::lidas());
    ~MotorMonitoramento();
    MotorMonitoramento(const MotorMonitoramento&) = delete;
    MotorMonitoramento& operator=(const MotorMonitoramento&) = delete;

    // The operation at hand and its last failure.
    qlonglong vIdApi = 0; // the API of the company's monitoring family
    int vStatusCode = 0; // 999: a local failure
    double vSequencialRomaneio = 0; // the manifest: the key of the token's and a failure's entries
    QString accessToken;
    QString actionButton;
    QString vRecurso;
    QString vJsonEnvio;
    QString vJsonRetorno;
    QString vIdentificador;
    bool vErro = false;

    // Longest silence of a service (the request's time-out).
    int tempoLimiteMs = 10000;
    // "Now" of the log, the pointer and the token's validity (the server's clock).
    std::function<QDateTime()> relogio;

    // Reads the company's parameters and chooses vIdApi by its family.
    void configura(qlonglong empresa);
    const ParametrosMonitoramento& parametros() const { return parametros_; }
    QString layout() const { return parametros_.layoutIntegracao; }
    QDateTime agora() const;
    Database& db() const { return db_; }
    Interacao& interacao() const { return interacao_; }

    bool Autenticacao(qlonglong AIdAPI, const QString& ARecurso);
    qlonglong Sequence(const QString& ANome_Sequence);
    void exibirLog(const QString& texto, CorLog cor);
    void gravarLogIntegracao(const QString& recurso, int tipo, const QString& legenda, const QString& retorno,
        const QString& envio, const QString& chave, int status, qlonglong api);

    // The click handlers' error path around any operation: clears the failure fields,
    // sets actionButton, runs `operacao`; a rot::Error (an abort included) becomes a black
    // line with its text and the failure row of the log, on vRecurso's resource when
    // `logaPorRotulo` (the Envia button) or else on the resource last opened. Other
    // exceptions pass through. True when the operation ended without an error.
    bool executaBotao(const QString& acao, bool logaPorRotulo, const std::function<void()>& operacao);

    // The common request shape: runs the operation, returns its answer on success,
    // throws FalhaMonitoramento after the red line otherwise.
    RespostaApi chamada(qlonglong AIdAPI, const Chamada& c);
    // Steps 2 of the shape alone: the resource row, or the red line and the abort.
    RecursoIntegracao abreRecurso(qlonglong AIdAPI, const QString& ARecurso, const QString& rotulo);
    // The failure path: fields set, red line, abort.
    [[noreturn]] void falha(const QString& rotulo, const QString& legenda, const QString& texto,
        const QString& envio, int status);
    // A refused rule or send: fields set as a local failure, red line, vErro; no abort.
    void regraFalha(const QString& rotulo, const QString& legenda, const QString& mensagem);
    // The text with every secret the engine knows masked.
    QString mascara(const QString& texto) const;
    // The resource row the last check opened (the failure row goes to it).
    const std::optional<RecursoIntegracao>& recursoAtual() const { return recursoAtual_; }

protected:
    Database& db_;
    Interacao& interacao_;

private:
    enum class Autenticador { Nenhum, Basico, Portador };
    bool solicitaToken(qlonglong AIdAPI, const QString& ARecurso, const RecursoIntegracao& recurso);
    QStringList segredos() const;

    SaidaLog& saida_;
    CredenciaisInstalacao credenciais_;
    std::unique_ptr<http::HttpExchange> http_;
    ParametrosMonitoramento parametros_;
    std::optional<RecursoIntegracao> recursoAtual_;
    Autenticador autenticador_ = Autenticador::Nenhum;
    QString usuarioBasico_;
    QString senhaBasica_;
    QStringList segredosVistos_; // passwords and tokens met in this run
    std::optional<bool> avisaCadaLinha_; // CODIGO_PAIS_EMPRESA 5860
};

} // namespace rot::monitoring
