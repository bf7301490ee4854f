#pragma once
// An HTTP server of the HTTP server library on one loopback port (127.0.0.1 only). It can
// stop listening, dropping its open connections, and listen again on the same port.
#include <QAbstractHttpServer>
#include <QPointer>
#include <QString>

class QTcpServer;

namespace servicos
{

class ServidorLocal : public QAbstractHttpServer
{
public:
    explicit ServidorLocal(QObject* pai = nullptr);

    // Listens on the port (0: a free one); throws std::runtime_error with the reason.
    void escuta(quint16 porta);
    // Stops listening and closes the connections open now; escuta(porta()) listens again.
    void para();
    bool escutando() const;
    // The port taken by the first escuta, kept while stopped.
    quint16 porta() const { return porta_; }
    QString base() const;

protected:
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    QPointer<QTcpServer> tcp_;
    quint16 porta_ = 0;
};

} // namespace servicos
