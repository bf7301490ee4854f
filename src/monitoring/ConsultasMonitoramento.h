#pragma once
// What the engine reads from the database: the company's monitoring parameters, the
// resources of an API, the cached token's validity and the manifest it works on.
#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace rot
{
class Database;
}

namespace rot::monitoring
{

// Q_Parametros: the company's monitoring configuration (null ids stay null).
struct ParametrosMonitoramento {
    bool encontrado = false;
    QString layoutIntegracao; // "P", "T", "X" or anything else (no service)
    QVariant idApiPathfind;
    QVariant idApiTrafegus;
    QVariant idApiRavex;
    QVariant codigoPgrPadrao;
    QVariant idEmpresaRavex;
    QVariant idEmbarcadorRavex;
};
ParametrosMonitoramento leParametros(Database& db, qlonglong empresa);

// Q_ParametrosIntegracao: one resource of an API with its API's settings.
struct RecursoIntegracao {
    qlonglong idApi = 0;
    QString integracao; // the API's name
    QString operador; // dominio, trimmed
    QVariant usuario; // trimmed; null when not set
    QVariant senha;
    QVariant token;
    QString nomeRecurso; // upper case
    QString recurso; // url + stored_procedure: the operation's address
    qlonglong idRecurso = 0;
    QString dataInicial; // ponteiro_integracao as dd/mm/yyyy hh24:mi:ss
};
// Empty when the API has no resource of that name (matched case-insensitively).
std::optional<RecursoIntegracao> parametrosIntegracao(Database& db, qlonglong api, const QString& recurso);

// Q_ValidaToken: the API's stored token and until when it counts (the resource's
// pointer, moved by successes only, plus 120 minutes; null when the pointer is).
struct ValidadeToken {
    QVariant token;
    QDateTime validade;
};
std::optional<ValidadeToken> validaToken(Database& db, qlonglong api, const QString& recurso);
// Stores a token obtained from the service in the API's row.
void gravaToken(Database& db, qlonglong api, const QString& token);
// Clears the API's stored token (a failed refresh), so the next call asks for a new one.
void apagaToken(Database& db, qlonglong api);

// Q_ValidaStatusRomaneio: status_monitoramento of the manifest, null or no manifest as 0.
int statusRomaneio(Database& db, qlonglong empresa, qlonglong romaneio);
// Q_ValidaRotaIdRomaneio: the manifest's orders without a monitoring route id.
QList<qlonglong> pedidosSemRotaMonitoramento(Database& db, qlonglong romaneio);
// Q_ValidaRotaMonitoramentoPOI: the distinct points of interest of the manifest's orders.
QStringList poisMonitoramento(Database& db, qlonglong romaneio);
// The manifest's first order (lowest number), null when it has none.
QVariant primeiroPedidoRomaneio(Database& db, qlonglong romaneio);

// Q_Romaneio as the header shows it.
struct CabecalhoRomaneio {
    bool encontrado = false;
    qlonglong romaneio = 0;
    QDateTime data;
    QDateTime dataSaida;
    QString placa;
    QVariant codigoMotorista;
    QString nomeMotorista;
    QString transportadora;
    int status = 0;
};
CabecalhoRomaneio leRomaneio(Database& db, qlonglong empresa, qlonglong romaneio);

} // namespace rot::monitoring
