#pragma once
// A small HTTP/1.1 server on loopback for the tests of the HTTP layer. It runs in a thread
// of its own, so that the blocking exchange under test can be served, answers each request
// with what the test's handler returns (optionally late) and records what it received.
// With a certificate and key it speaks TLS.
#include "common/http/HttpRequest.h"

#include <functional>
#include <memory>
#include <QMutex>
#include <QString>
#include <QTemporaryDir>

namespace rot::test
{

struct PedidoRecebido {
    QByteArray method;
    QByteArray target; // as on the request line, still encoded
    http::HttpHeaders headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
};

struct RespostaTeste {
    int status = 200;
    QByteArray reason = "OK";
    http::HttpHeaders headers;
    QByteArray body;
    int atrasoMs = 0; // the answer is sent this late
};

class ServidorTeste
{
public:
    using Tratador = std::function<RespostaTeste(const PedidoRecebido&)>;

    // Plain HTTP, or TLS when a certificate and its key (PEM files) are given.
    explicit ServidorTeste(Tratador tratador, const QString& certificado = {}, const QString& chave = {});
    ~ServidorTeste();
    ServidorTeste(const ServidorTeste&) = delete;
    ServidorTeste& operator=(const ServidorTeste&) = delete;

    quint16 porta() const { return porta_; }
    // "http://127.0.0.1:PORT" (https with TLS), no trailing slash.
    QString base() const;
    QList<PedidoRecebido> pedidos() const;

    class Linha;

private:
    friend class Linha;
    void registra(const PedidoRecebido& pedido);

    Tratador tratador_;
    bool tls_;
    quint16 porta_ = 0;
    mutable QMutex mutex_;
    QList<PedidoRecebido> pedidos_;
    std::unique_ptr<Linha> linha_;
};

// A port on loopback where nothing listens (bound, then closed).
quint16 portaFechada();

// A self-signed certificate for 127.0.0.1 and its key, made with the openssl tool in a
// temporary folder. ok() is false (with the reason) when the tool is absent or fails.
class CertificadoAutoassinado
{
public:
    CertificadoAutoassinado();
    bool ok() const { return erro_.isEmpty(); }
    const QString& erro() const { return erro_; }
    QString certificado() const { return pasta_.filePath(QStringLiteral("cert.pem")); }
    QString chave() const { return pasta_.filePath(QStringLiteral("chave.pem")); }

private:
    QTemporaryDir pasta_;
    QString erro_;
};

// A private certificate authority made with the openssl tool in a temporary folder, and
// server certificates it signs. ok() is false (with the reason) when the tool is absent
// or fails.
class AutoridadeCertificadoraTeste
{
public:
    AutoridadeCertificadoraTeste();
    bool ok() const { return erro_.isEmpty(); }
    const QString& erro() const { return erro_; }
    // The authority's own certificate (PEM), to be trusted by a test.
    QString certificado() const { return pasta_.filePath(QStringLiteral("ca.pem")); }

    struct Emitido {
        QString certificado; // PEM files; empty when the tool failed (see erro())
        QString chave;
    };
    // A server certificate named `nome` for the subject alternative name given
    // ("IP:127.0.0.1", "DNS:outro.exemplo"), signed by this authority.
    Emitido emite(const QString& nome, const QString& nomeAlternativo);

private:
    bool openssl(const QStringList& argumentos);

    QTemporaryDir pasta_;
    QString erro_;
};

} // namespace rot::test
