#include "common/http/RedeQt.h"

#include "common/Error.h"
#include "common/http/Segredos.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace rot::http
{

namespace
{

bool levaCredenciais(const HttpRequest& r)
{
    if (r.auth != HttpAuth::None || !r.url.password().isEmpty() || r.bodyCarriesSecret)
        return true;
    for (const auto& h : r.headers) {
        if (h.first.compare("authorization", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Any password or token left in a text from the network stack is masked too.
QString semSegredos(QString texto, const HttpRequest& r)
{
    texto.replace(r.url.toString(QUrl::FullyEncoded), urlMascarada(r.url));
    texto.replace(r.url.toString(), urlMascarada(r.url));
    for (const QString& segredo : { r.password, r.token, r.url.password() }) {
        if (!segredo.isEmpty())
            texto.replace(segredo, QString::fromLatin1(kMascara));
    }
    return texto;
}

QString causa(QNetworkReply::NetworkError erro, const HttpRequest& r, const QString& textoRede,
    const QStringList& errosTls)
{
    switch (erro) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("conexão recusada pelo servidor");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("o servidor fechou a conexão antes de responder");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("servidor \"%1\" não encontrado (DNS)").arg(r.url.host());
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("tempo esgotado: sem resposta em %1 ms").arg(r.timeoutMs);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("falha de TLS (certificado do servidor recusado): %1")
            .arg(errosTls.isEmpty() ? textoRede : errosTls.join(QStringLiteral("; ")));
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("redirecionamentos demais (mais de %1)").arg(r.maxRedirects);
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("redirecionamento recusado (para outra origem ou de https para http)");
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("falha de rede: %1").arg(textoRede);
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("protocolo não suportado: %1").arg(r.url.scheme());
    default:
        return QStringLiteral("falha de comunicação: %1").arg(textoRede);
    }
}

[[noreturn]] void falha(const HttpRequest& r, const QString& motivo)
{
    throw Error(QStringLiteral("Falha na comunicação com %1: %2.").arg(urlMascarada(r.url), motivo),
        QString::fromLatin1(r.method) + u' ' + urlMascarada(r.url));
}

// Failures of the exchange itself, as opposed to an HTTP status the server answered.
bool falhaDeRede(QNetworkReply::NetworkError erro, bool temStatus)
{
    switch (erro) {
    case QNetworkReply::NoError:
        return false;
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::RemoteHostClosedError:
        return true;
    default:
        return !temStatus;
    }
}

} // namespace

QNetworkRequest montaRequisicao(const HttpRequest& r)
{
    QNetworkRequest req(r.url);
    for (const auto& [nome, valor] : r.headers)
        req.setRawHeader(nome, valor);
    if (r.auth == HttpAuth::Basic)
        req.setRawHeader("Authorization", "Basic " + (r.user + u':' + r.password).toUtf8().toBase64());
    else if (r.auth == HttpAuth::Bearer)
        req.setRawHeader("Authorization", "Bearer " + r.token.toUtf8());
    req.setTransferTimeout(r.timeoutMs);
    if (!r.followRedirects || r.maxRedirects <= 0) {
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    } else {
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
            levaCredenciais(r) ? QNetworkRequest::SameOriginRedirectPolicy
                               : QNetworkRequest::NoLessSafeRedirectPolicy);
        req.setMaximumRedirectsAllowed(r.maxRedirects);
    }
    // Credentials go only in the headers set above, never through the manager's cache.
    req.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    return req;
}

void exigeEnderecoValido(const HttpRequest& r)
{
    if (!r.url.isValid() || r.url.scheme().isEmpty() || r.url.host().isEmpty())
        falha(r, QStringLiteral("endereço inválido"));
}

HttpReply concluiResposta(QNetworkReply& reply, const HttpRequest& r, const QStringList& errosTls)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (falhaDeRede(reply.error(), status.isValid()))
        falha(r, semSegredos(causa(reply.error(), r, reply.errorString(), errosTls), r));

    HttpReply resposta;
    resposta.status = status.toInt();
    // Redirects asked for but none allowed: a redirect is one too many.
    if (r.followRedirects && r.maxRedirects <= 0 && resposta.status >= 300 && resposta.status < 400
        && reply.hasRawHeader("Location"))
        falha(r, causa(QNetworkReply::TooManyRedirectsError, r, {}, {}));
    resposta.reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto& par : reply.rawHeaderPairs())
        resposta.headers.append({ par.first, par.second });
    resposta.body = reply.readAll();
    resposta.finalUrl = reply.url();
    return resposta;
}

} // namespace rot::http
