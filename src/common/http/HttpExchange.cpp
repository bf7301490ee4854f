#include "common/http/HttpExchange.h"

#include "common/Error.h"
#include "common/http/RedeQt.h"
#include "common/http/Segredos.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslError>
#include <QStringList>

namespace rot::http
{

HttpExchange::HttpExchange()
    : rede_(std::make_unique<QNetworkAccessManager>())
{
}

HttpExchange::~HttpExchange() = default;

HttpReply HttpExchange::executa(const HttpRequest& r)
{
    exigeEnderecoValido(r);

    QElapsedTimer relogio;
    relogio.start();
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        rede_->sendCustomRequest(montaRequisicao(r), r.method, r.body),
        [](QNetworkReply* p) { p->deleteLater(); });

    QStringList errosTls;
    // Collected for the error text only; the errors are never ignored.
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, reply.get(), [&](const QList<QSslError>& erros) {
        for (const QSslError& e : erros)
            errosTls << e.errorString();
    });
    if (!reply->isFinished()) {
        QEventLoop laco;
        QObject::connect(reply.get(), &QNetworkReply::finished, &laco, &QEventLoop::quit);
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    }

    HttpReply resposta = concluiResposta(*reply, r, errosTls);
    resposta.elapsedMs = relogio.elapsed();
    return resposta;
}

HttpReply executa(const HttpRequest& requisicao)
{
    HttpExchange troca;
    return troca.executa(requisicao);
}

void exigeSucesso(const HttpReply& resposta)
{
    if (resposta.success())
        return;
    const QString url = urlMascarada(resposta.finalUrl);
    QString texto = QStringLiteral("O servidor %1 respondeu HTTP %2").arg(url).arg(resposta.status);
    if (!resposta.reason.isEmpty())
        texto += u' ' + QString::fromLatin1(resposta.reason);
    throw Error(texto + u'.', QStringLiteral("HTTP %1 %2").arg(resposta.status).arg(url));
}

} // namespace rot::http
