/*
 * Turns field values, HTTP statuses and service answers into the texts and objects the engine
 * works with. The functions keep no changing state, so they can be called in any order. Two lean
 * on a neighbour: numeroPonto falls back on campoRegional for values that are not numeric, and
 * objetoJson names a refused status through descricaoStatus.
 */
#include "monitoring/TextosMonitoramento.h"

#include "common/Error.h"
#include "common/FormatoRegional.h"
#include "common/TextoValor.h"

#include <QHash>
#include <QJsonDocument>

namespace rot::monitoring::detalhe
{

const QString kMensagemApi = QStringLiteral(
    "Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros "
    "Comerciais, aba Sistema Monitoramento");
const QString kMensagemLogin
    = QStringLiteral("Atenção, recurso login não parametrizado no Console de Integração");
const QString kAvisoLinha = QStringLiteral(
    "Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro retornado.\r");

QString mensagemRecurso(const QString& recurso, qlonglong api)
{
    return QStringLiteral(
        "Atenção, recurso %1 não parametrizado na API %2, verifique no console de Integração.")
        .arg(recurso)
        .arg(api);
}

QString campoRegional(const QVariant& valor)
{
    return textoValor(valor, FormatoColuna::Texto, LocaleRegional());
}

QString numeroPonto(const QVariant& valor)
{
    // A numeric value never passes through the regional format; only the rest does, where "12,5"
    // becomes "12.5".
    if (valorNumerico(valor))
        return textoValorPrograma(valor);
    return campoRegional(valor).replace(u',', u'.');
}

QString textoNumero(double v)
{
    // Up to 15 significant digits, with "." in any locale: 1234.0 gives "1234". A whole number of
    // 16 digits would come out in exponent form.
    return QString::number(v, 'g', 15);
}

int statusDaFalha(int status)
{
    // 404 stays 404; 0, 200 and 600 all become 999.
    return status >= 300 && status <= 599 ? status : 999;
}

QString descricaoStatus(int status)
{
    static const QHash<int, QString> nomes = { { 400, QStringLiteral("requisição inválida") },
        { 401, QStringLiteral("não autorizado") }, { 403, QStringLiteral("acesso negado") },
        { 404, QStringLiteral("não encontrado") }, { 405, QStringLiteral("método não permitido") },
        { 408, QStringLiteral("tempo esgotado") }, { 409, QStringLiteral("conflito") },
        { 429, QStringLiteral("requisições demais") }, { 500, QStringLiteral("erro interno do servidor") },
        { 502, QStringLiteral("resposta inválida do gateway") },
        { 503, QStringLiteral("serviço indisponível") },
        { 504, QStringLiteral("tempo esgotado no gateway") } };
    // An unlisted status yields an empty name, so 418 reads "HTTP 418" without brackets.
    const QString nome = nomes.value(status);
    return nome.isEmpty() ? QStringLiteral("HTTP %1").arg(status)
                          : QStringLiteral("HTTP %1 (%2)").arg(status).arg(nome);
}

QJsonObject objetoJson(const QString& texto, int status)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    // An object is returned whatever the status, so a 401 with a JSON body does not throw here. A
    // valid array such as "[]" is refused like broken text.
    if (erro.error == QJsonParseError::NoError && doc.isObject())
        return doc.object();
    // Callers that pass no status land here through the default of 200. The answer is cut to 500
    // characters to keep the message short.
    if (status >= 200 && status <= 299)
        throw Error(QStringLiteral("A resposta do serviço não é um objeto JSON: %1").arg(texto.left(500)));
    QString motivo = QStringLiteral("O serviço respondeu %1 e a resposta não é um objeto JSON")
                         .arg(descricaoStatus(status));
    if (!texto.isEmpty())
        motivo += QStringLiteral(": ") + texto.left(500);
    throw Error(motivo);
}

} // namespace rot::monitoring::detalhe
