#include "monitoring/TextosMonitoramento.h"

#include "common/Error.h"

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

QString textoNumero(double v)
{
    return QString::number(v, 'g', 15);
}

int statusDaFalha(int status)
{
    return status >= 300 && status <= 599 ? status : 999;
}

QJsonObject objetoJson(const QString& texto)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        throw Error(QStringLiteral("A resposta do serviço não é um objeto JSON: %1").arg(texto.left(500)));
    return doc.object();
}

} // namespace rot::monitoring::detalhe
