#pragma once
// The request shape every operation of the services shares, described as data: which
// resource, how the request is built, what counts as success and what is written then;
// and the answer read back.
#include "common/Error.h"
#include "common/JsonOrdenado.h"
#include "monitoring/LogIntegracao.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

namespace rot::monitoring
{

// An operation aborted after it wrote its red line: the text is that line.
class FalhaMonitoramento : public Error
{
public:
    using Error::Error;
};

// Texts of the installation settings the engine uses (never in code, never logged).
struct CredenciaisInstalacao {
    QString ravexUsuario; // the Ravex account's login (an e-mail address)
    QString ravexSenha;
    QString trafegusAplicacao; // the Trafegus application code (X-App-Trafegus)
    static CredenciaisInstalacao lidas(); // from the settings
};

// The answer of an exchange: status, text (masked copy kept apart) and JSON object.
struct RespostaApi {
    int status = 0;
    QString texto; // as received
    QJsonObject json;
    QString valor(const QString& chave) const; // getCamposJsonString over the text
    bool sucessoRavex() const; // status 200 and success "true"
    // A lookup's answer says whether the record exists only with a 2xx or a 404: any other
    // status (a refused login, a server error) fails the lookup, never creates again.
    bool consultaDecidida() const;
};

// One operation of the common request shape.
struct Chamada {
    QString recurso; // ARecurso: the resource's name
    QString rotulo; // label of a failure (vRecurso)
    QString progresso; // black line written first
    QByteArray metodo = "POST";
    QString sufixo; // appended to the resource's address
    QMap<QString, QString> substituicoes; // ":placeholder" -> value in the address
    QList<std::pair<QString, QString>> consulta; // name=value pairs added to the address's query
    std::optional<JsonOrdenado> corpo; // sent as application/json, keys in the order given
    bool corpoVazioJson = false; // GET with an empty JSON object as body
    int tipo = Inclusao; // kind code of the log entry
    QString legendaSucesso; // log caption on success
    bool registraLog = true; // false: the operation writes its own log entries
    QString textoSucesso; // green line (none when empty)
    QString legendaFalha; // vIdentificador on failure
    QString textoFalha; // red line's text, followed by the response text
    QString fimFalha; // appended to the red line after the response text
    QString chave; // key of the log entry
    // The success test; by default status 2xx.
    std::function<bool(const RespostaApi&)> sucesso;
    // The database update of a success, before the green line.
    std::function<void(const RespostaApi&)> aoSucesso;
};

} // namespace rot::monitoring
