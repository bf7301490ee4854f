#pragma once
// Secrets never leave the process in the clear: every copy of a request or reply that is
// logged or shown, and every error text about an exchange, goes through these.
#include "common/http/HttpRequest.h"

namespace rot::http
{

inline constexpr const char* kMascara = "****";

// A name that carries a secret: senha, password, token, key, secret, … (case-insensitive,
// anywhere in the name, so "apikey" and "access_token" count).
bool nomeSecreto(QStringView nome);

// The URL with its password and its secret-named query values replaced by "****".
QUrl mascaraUrl(const QUrl& url);
QString urlMascarada(const QUrl& url);

// Secret-named fields of a JSON, form or XML body replaced by "****"; other bodies, and a
// JSON body with nothing to mask, exactly as they are.
QByteArray mascaraCorpo(const QByteArray& corpo);

// Copies with every secret replaced by "****": password, token, Authorization and
// cookie headers, secret-named headers, URL and body as above.
HttpRequest mascaraSegredos(const HttpRequest& requisicao);
HttpReply mascaraSegredos(const HttpReply& resposta);

// Text of a masked copy, for logs and error details.
QString descreve(const HttpRequest& requisicao);
QString descreve(const HttpReply& resposta);

} // namespace rot::http
