#pragma once
// What the blocking exchange and the exchanges in flight together share: the request as
// the network stack takes it, and the reply (or the failure) as the system reads it.
#include "common/http/HttpRequest.h"

#include <QStringList>

class QNetworkReply;
class QNetworkRequest;

namespace rot::http
{

// Throws rot::Error when the address cannot be asked at all.
void exigeEnderecoValido(const HttpRequest& r);

QNetworkRequest montaRequisicao(const HttpRequest& r);

// The reply of a finished exchange; a network-level failure throws rot::Error with the
// cause (secrets masked). `errosTls`: the certificate errors reported while it ran.
HttpReply concluiResposta(QNetworkReply& reply, const HttpRequest& r, const QStringList& errosTls);

} // namespace rot::http
