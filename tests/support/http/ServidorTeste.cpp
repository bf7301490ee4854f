#include "support/http/ServidorTeste.h"

#include <future>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace rot::test
{

QByteArray PedidoRecebido::header(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

namespace
{

// Parses one complete request from the buffer; false while it is still incomplete.
bool extraiPedido(QByteArray& buffer, PedidoRecebido& pedido)
{
    const qsizetype fim = buffer.indexOf("\r\n\r\n");
    if (fim < 0)
        return false;
    const QList<QByteArray> linhas = buffer.left(fim).split('\n');
    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
    pedido.method = inicio.value(0);
    pedido.target = inicio.value(1);
    pedido.headers.clear();
    qsizetype tamanho = 0;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QByteArray linha = linhas[i].trimmed();
        const qsizetype dois = linha.indexOf(':');
        if (dois < 0)
            continue;
        const QByteArray nome = linha.left(dois).trimmed();
        const QByteArray valor = linha.mid(dois + 1).trimmed();
        pedido.headers.append({ nome, valor });
        if (nome.compare("content-length", Qt::CaseInsensitive) == 0)
            tamanho = valor.toLongLong();
    }
    if (buffer.size() < fim + 4 + tamanho)
        return false;
    pedido.body = buffer.mid(fim + 4, tamanho);
    buffer.remove(0, fim + 4 + tamanho);
    return true;
}

QByteArray serializa(const RespostaTeste& r)
{
    QByteArray saida = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + r.reason + "\r\n";
    for (const auto& [nome, valor] : r.headers)
        saida += nome + ": " + valor + "\r\n";
    saida += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n";
    return saida + r.body;
}

} // namespace

class ServidorTeste::Linha : public QThread
{
public:
    Linha(ServidorTeste& dono, QString certificado, QString chave)
        : dono_(dono)
        , certificado_(std::move(certificado))
        , chave_(std::move(chave))
    {
    }

    std::promise<quint16> porta;

protected:
    void run() override
    {
        std::unique_ptr<QTcpServer> servidor;
        if (certificado_.isEmpty()) {
            servidor = std::make_unique<QTcpServer>();
        } else {
            auto ssl = std::make_unique<QSslServer>();
            QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
            conf.setLocalCertificate(QSslCertificate::fromPath(certificado_).value(0));
            QFile arquivo(chave_);
            arquivo.open(QIODevice::ReadOnly);
            conf.setPrivateKey(QSslKey(arquivo.readAll(), QSsl::Rsa));
            conf.setPeerVerifyMode(QSslSocket::VerifyNone);
            ssl->setSslConfiguration(conf);
            servidor = std::move(ssl);
        }
        QTcpServer* s = servidor.get();
        QObject::connect(s, &QTcpServer::pendingConnectionAvailable, s, [this, s] {
            while (QTcpSocket* socket = s->nextPendingConnection())
                atende(socket);
        });
        if (!s->listen(QHostAddress::LocalHost, 0)) {
            porta.set_value(0);
            return;
        }
        porta.set_value(s->serverPort());
        exec();
    }

private:
    void atende(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            PedidoRecebido pedido;
            if (!extraiPedido(*buffer, pedido))
                return;
            dono_.registra(pedido);
            const RespostaTeste resposta = dono_.tratador_(pedido);
            auto envia = [socket, bytes = serializa(resposta)] {
                socket->write(bytes);
                socket->disconnectFromHost();
            };
            if (resposta.atrasoMs > 0)
                QTimer::singleShot(resposta.atrasoMs, socket, envia);
            else
                envia();
        });
    }

    ServidorTeste& dono_;
    QString certificado_;
    QString chave_;
};

ServidorTeste::ServidorTeste(Tratador tratador, const QString& certificado, const QString& chave)
    : tratador_(std::move(tratador))
    , tls_(!certificado.isEmpty())
    , linha_(std::make_unique<Linha>(*this, certificado, chave))
{
    auto futuro = linha_->porta.get_future();
    linha_->start();
    porta_ = futuro.get();
    if (porta_ == 0)
        throw std::runtime_error("test server could not listen on loopback");
}

ServidorTeste::~ServidorTeste()
{
    linha_->quit();
    linha_->wait();
}

QString ServidorTeste::base() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(tls_ ? u"https" : u"http").arg(porta_);
}

QList<PedidoRecebido> ServidorTeste::pedidos() const
{
    QMutexLocker trava(&mutex_);
    return pedidos_;
}

void ServidorTeste::registra(const PedidoRecebido& pedido)
{
    QMutexLocker trava(&mutex_);
    pedidos_.append(pedido);
}

quint16 portaFechada()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = servidor.serverPort();
    servidor.close();
    return porta;
}

CertificadoAutoassinado::CertificadoAutoassinado()
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        erro_ = QStringLiteral("the openssl tool is not installed");
        return;
    }
    QProcess processo;
    processo.start(openssl,
        { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
            "subjectAltName=IP:127.0.0.1", "-keyout", chave(), "-out", certificado() });
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
        erro_ = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(processo.readAllStandardError());
}

AutoridadeCertificadoraTeste::AutoridadeCertificadoraTeste()
{
    openssl({ "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
        "/CN=Autoridade de teste", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
        "keyUsage=critical,keyCertSign,cRLSign", "-keyout", pasta_.filePath(QStringLiteral("ca.key")), "-out",
        certificado() });
}

bool AutoridadeCertificadoraTeste::openssl(const QStringList& argumentos)
{
    if (!erro_.isEmpty())
        return false;
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (programa.isEmpty()) {
        erro_ = QStringLiteral("the openssl tool is not installed");
        return false;
    }
    QProcess processo;
    processo.setWorkingDirectory(pasta_.path());
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0) {
        erro_ = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(processo.readAllStandardError());
        return false;
    }
    return true;
}

AutoridadeCertificadoraTeste::Emitido AutoridadeCertificadoraTeste::emite(
    const QString& nome, const QString& nomeAlternativo)
{
    const QString base = pasta_.filePath(nome);
    QFile extensoes(base + QStringLiteral(".ext"));
    if (!extensoes.open(QIODevice::WriteOnly)) {
        erro_ = extensoes.errorString();
        return {};
    }
    extensoes.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
                    "extendedKeyUsage=serverAuth\nsubjectAltName="
        + nomeAlternativo.toUtf8() + '\n');
    extensoes.close();
    const bool feito = openssl({ "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + nome, "-keyout",
                           base + ".key", "-out", base + ".csr" })
        && openssl({ "x509", "-req", "-in", base + ".csr", "-CA", certificado(), "-CAkey",
            pasta_.filePath(QStringLiteral("ca.key")), "-CAcreateserial", "-days", "2", "-extfile",
            base + ".ext", "-out", base + ".pem" });
    if (!feito)
        return {};
    return { base + ".pem", base + ".key" };
}

} // namespace rot::test
