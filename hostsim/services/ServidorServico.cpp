#include "ServidorServico.h"

#include "TrocaHttp.h"

#include <memory>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QTimer>

namespace servicos
{

ServidorServico::ServidorServico(Servico& servico, QObject* pai)
    : ServidorLocal(pai)
    , servico_(servico)
{
}

void ServidorServico::defineModo(const ConfiguracaoModo& modo)
{
    if (modo.modo == Modo::Recusar)
        para();
    else if (!escutando())
        escuta(porta());
    modo_ = modo;
}

bool ServidorServico::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const Requisicao requisicao = leRequisicao(request);
    requisicoes_.append(requisicao);

    Resposta resposta;
    switch (modo_.modo) {
    case Modo::Lixo:
        resposta = { 200, { { "Content-Type", servico_.tipoConteudo() } }, QByteArray(kCorpoLixo) };
        break;
    case Modo::Status:
        resposta = Resposta::texto(modo_.status, QStringLiteral("Falha simulada: HTTP %1").arg(modo_.status));
        break;
    default:
        resposta = servico_.rotas().atende(requisicao);
        break;
    }

    const int atraso = resposta.atrasoMs + (modo_.modo == Modo::Lento ? modo_.atrasoMs : 0);
    if (atraso <= 0) {
        QHttpServerResponder responder = makeResponder(request, socket);
        responde(responder, resposta);
        return true;
    }
    // The answer is made now and sent later from the event loop, so the other services and
    // the control port go on answering meanwhile. A client that gives up first closes the
    // socket, and the timer dies with it.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    QTimer::singleShot(atraso, socket, [responder, resposta] { responde(*responder, resposta); });
    return true;
}

} // namespace servicos
