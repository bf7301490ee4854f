#pragma once
// The one blocking HTTP exchange of the system. It runs a local event loop that keeps
// the window painted while excluding user input, and works the same without a window
// (batch tool, tests).
//
// Network-level failures (refused connection, time-out, name lookup, TLS, too many or
// refused redirects) always throw rot::Error; any HTTP status comes back as a reply, and
// exigeSucesso() turns a non-2xx reply into the error. Error texts carry the address with
// its secrets masked and the cause, never a password or a token.
//
// Redirects: followed up to HttpRequest::maxRedirects. A request that carries credentials
// (basic, bearer, its own Authorization header, a password in its URL, or a body marked
// as carrying a secret) follows only same-origin redirects, so its credentials never
// reach another server; any other request follows redirects that do not go from https
// to http.
//
// TLS: the peer's certificate and host name are always checked; an invalid or
// self-signed certificate fails the exchange.
#include "common/http/HttpRequest.h"

#include <memory>

class QNetworkAccessManager;

namespace rot::http
{

class HttpExchange
{
public:
    HttpExchange();
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    HttpReply executa(const HttpRequest& requisicao);

private:
    std::unique_ptr<QNetworkAccessManager> rede_;
};

// One exchange on a manager of its own.
HttpReply executa(const HttpRequest& requisicao);

// Throws rot::Error unless the reply's status is 2xx.
void exigeSucesso(const HttpReply& resposta);

} // namespace rot::http
