#pragma once
// Requests and answers to and from the HTTP server library.
#include "Troca.h"

class QHttpServerRequest;
class QHttpServerResponder;

namespace servicos
{

Requisicao leRequisicao(const QHttpServerRequest& pedido);

// Whether the server library can write this status line.
bool statusConhecido(int status);

void responde(QHttpServerResponder& responder, const Resposta& resposta);

} // namespace servicos
