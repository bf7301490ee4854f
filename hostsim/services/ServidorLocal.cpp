#include "ServidorLocal.h"

#include "TrocaHttp.h"

#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>
#include <stdexcept>

namespace servicos
{

ServidorLocal::ServidorLocal(QObject* pai)
    : QAbstractHttpServer(pai)
{
}

void ServidorLocal::escuta(quint16 porta)
{
    if (!tcp_) {
        tcp_ = new QTcpServer(this);
    }
    if (tcp_->isListening())
        return;
    if (!tcp_->listen(QHostAddress::LocalHost, porta)) {
        const QString motivo = tcp_->serverError() == QAbstractSocket::AddressInUseError
            ? QStringLiteral("porta %1 já está em uso").arg(porta)
            : QStringLiteral("não foi possível escutar na porta %1: %2").arg(porta).arg(tcp_->errorString());
        throw std::runtime_error(motivo.toStdString());
    }
    porta_ = tcp_->serverPort();
    // Binds once; the library keeps serving the same listener after it listens again.
    bind(tcp_);
}

void ServidorLocal::para()
{
    if (!tcp_)
        return;
    tcp_->close();
    // Connections already accepted (kept alive by the clients) are children of the listener.
    for (QTcpSocket* socket : tcp_->findChildren<QTcpSocket*>())
        socket->abort();
}

bool ServidorLocal::escutando() const
{
    return tcp_ && tcp_->isListening();
}

QString ServidorLocal::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(porta_);
}

void ServidorLocal::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responde(responder, Resposta::texto(404, QStringLiteral("Recurso não encontrado")));
}

} // namespace servicos
