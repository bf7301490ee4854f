/*
 * Translates between the HTTP server library and the plain values the services work with.
 * leRequisicao copies all it needs out of the library's request, and responde writes a finished
 * answer through a responder. Neither keeps state, so an answer can be written at once or later
 * from a timer.
 */
#include "TrocaHttp.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>

namespace servicos
{

namespace
{

QByteArray nomeMetodo(QHttpServerRequest::Method metodo)
{
    switch (metodo) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "?";
    }
}

} // namespace

Requisicao leRequisicao(const QHttpServerRequest& pedido)
{
    Requisicao r;
    r.metodo = nomeMetodo(pedido.method());
    const QUrl url = pedido.url();
    r.caminho = url.path(QUrl::FullyDecoded);
    r.caminhoCodificado = url.path(QUrl::FullyEncoded);
    // Each value is decoded on its own, so an encoded '&' or '=' stays inside its value.
    const QByteArray consulta = url.query(QUrl::FullyEncoded).toLatin1();
    if (!consulta.isEmpty()) {
        // For "a=1&&b=x%26y&c" this gives a = "1", b = "x&y" and c with an empty value; the empty
        // piece is skipped. A "+" stays a plus sign.
        for (const QByteArray& par : consulta.split('&')) {
            if (par.isEmpty())
                continue;
            // Only the first "=" separates, so "k=a=b" gives k the value "a=b".
            const qsizetype igual = par.indexOf('=');
            const QByteArray nome = igual < 0 ? par : par.left(igual);
            const QByteArray valor = igual < 0 ? QByteArray() : par.mid(igual + 1);
            r.consulta.append({ QString::fromUtf8(QByteArray::fromPercentEncoding(nome)),
                QString::fromUtf8(QByteArray::fromPercentEncoding(valor)) });
        }
    }
    for (const auto& [nome, valor] : pedido.headers())
        r.cabecalhos.append({ nome.toLower(), valor });
    r.corpo = pedido.body();
    return r;
}

bool statusConhecido(int status)
{
    // A number without an enumerator has no key, and valueToKey then returns null.
    return QMetaEnum::fromType<QHttpServerResponder::StatusCode>().valueToKey(status) != nullptr;
}

void responde(QHttpServerResponder& responder, const Resposta& resposta)
{
    // An unknown status goes out as 500, with its headers and body kept.
    const int status = statusConhecido(resposta.status) ? resposta.status : 500;
    // These statuses never carry a body (RFC 9110).
    const bool semCorpo = status == 204 || status == 304;
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(status));
    for (const auto& [nome, valor] : resposta.cabecalhos) {
        if (!semCorpo || nome.compare("Content-Type", Qt::CaseInsensitive) != 0)
            responder.writeHeader(nome, valor);
    }
    if (semCorpo) {
        // The empty body is still written because it ends the header block.
        responder.writeBody(QByteArray());
        return;
    }
    // The length is always taken from the body here, so a service must not put its own
    // Content-Length among the headers.
    responder.writeHeader("Content-Length", QByteArray::number(resposta.corpo.size()));
    responder.writeBody(resposta.corpo);
}

} // namespace servicos
