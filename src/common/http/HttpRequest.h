#pragma once
// A request to an outside service and its reply, as plain values. Every client of the
// outside services builds an HttpRequest and hands it to HttpExchange.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

namespace rot::http
{

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

enum class HttpAuth { None, Basic, Bearer };

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // Longest silence allowed while the exchange runs (0: none).
    int timeoutMs = 30000;
    HttpAuth auth = HttpAuth::None;
    QString user; // Basic
    QString password; // Basic
    QString token; // Bearer
    // The body carries a secret (a login form, an account's password in JSON): like an
    // Authorization header, it must never be resent to another server.
    bool bodyCarriesSecret = false;
    bool followRedirects = true;
    int maxRedirects = 10;

    void setHeader(const QByteArray& name, const QByteArray& value);
};

struct HttpReply {
    int status = 0;
    QByteArray reason;
    HttpHeaders headers;
    QByteArray body;
    QUrl finalUrl;
    qint64 elapsedMs = 0;

    // First header of that name (case-insensitive), empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool success() const { return status >= 200 && status < 300; }
};

} // namespace rot::http
