#pragma once
// Messages and small rules the engine's files share (not part of its interface).
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace rot::monitoring::detalhe
{

extern const QString kMensagemApi;
extern const QString kMensagemLogin;
extern const QString kAvisoLinha;

// "Atenção, recurso <recurso> não parametrizado na API <api>, verifique no console de Integração."
QString mensagemRecurso(const QString& recurso, qlonglong api);
// The numbers of one body share one decimal separator. A body where the service reads
// some number with "." writes all its numbers with "." (numeroPonto); any other body
// writes them through the installation's regional format (campoRegional), as every other
// text a peer reads. Neither depends on the machine's locale.
// A field as the ERP shows it: numbers with every digit and the regional decimal
// separator, no grouping; null as an empty text.
QString campoRegional(const QVariant& valor);
// A number with "." and every digit; a text holding a number has its "," turned into ".".
QString numeroPonto(const QVariant& valor);
// A number field as text, the way the log keys show it ("1234", "0").
QString textoNumero(double v);
// The status a failure is kept and logged with: the service's own when it refused, 999
// when the failure is ours (no answer, an answer that is no JSON object, or a 2xx answer
// the operation does not accept), so a failure is never logged as a concluded exchange.
int statusDaFalha(int status);
// The answer as a JSON object; throws rot::Error otherwise, naming a status that is not
// 2xx (a refused login or a server error rarely answers in JSON).
QJsonObject objetoJson(const QString& texto, int status = 200);
// "HTTP 401 (não autorizado)": a status with its name in Portuguese when it has a known one.
QString descricaoStatus(int status);

} // namespace rot::monitoring::detalhe
