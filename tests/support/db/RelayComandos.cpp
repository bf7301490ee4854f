#include "support/db/RelayComandos.h"

#include <cstring>
#include <fcntl.h>
#include <list>
#include <poll.h>
#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace rot::test
{

namespace
{

constexpr int kPorta = 5432; // the socket's name only: .s.PGSQL.5432 in the relay's folder

bool enderecoUnix(const QByteArray& caminho, sockaddr_un& endereco)
{
    std::memset(&endereco, 0, sizeof endereco);
    endereco.sun_family = AF_UNIX;
    if (size_t(caminho.size()) >= sizeof endereco.sun_path)
        return false;
    std::memcpy(endereco.sun_path, caminho.constData(), size_t(caminho.size()));
    return true;
}

int conectaServidor()
{
    const QByteArray pasta = qgetenv("PGHOST");
    const QByteArray porta = qEnvironmentVariableIsSet("PGPORT") ? qgetenv("PGPORT") : QByteArray("5432");
    sockaddr_un endereco;
    if (!pasta.startsWith('/') || !enderecoUnix(pasta + "/.s.PGSQL." + porta, endereco))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool escreveTudo(int fd, const char* dados, qsizetype tamanho)
{
    while (tamanho > 0) {
        const ssize_t n = ::send(fd, dados, size_t(tamanho), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        dados += n;
        tamanho -= n;
    }
    return true;
}

// One client's session: its socket, the server's, and the client's bytes not yet a
// whole message. The first messages of a session carry no type byte (the start-up
// message, and the encryption requests before it).
struct Sessao {
    int cliente = -1;
    int servidor = -1;
    bool iniciada = false;
    QByteArray pendente;

    ~Sessao()
    {
        if (cliente >= 0)
            ::close(cliente);
        if (servidor >= 0)
            ::close(servidor);
    }
};

} // namespace

RelayComandos::RelayComandos(std::optional<int> limite)
    : limite_(limite)
{
    sockaddr_un endereco;
    if (!pasta_.isValid()
        || !enderecoUnix(
            QFile::encodeName(pasta_.filePath(QStringLiteral(".s.PGSQL.%1").arg(kPorta))), endereco)
        || ::pipe2(parar_, O_CLOEXEC) != 0)
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0
        || ::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    escuta_ = fd;
    thread_ = std::thread([this] { executa(); });
}

RelayComandos::~RelayComandos()
{
    if (thread_.joinable()) {
        const char fim = 0;
        [[maybe_unused]] const ssize_t n = ::write(parar_[1], &fim, 1);
        thread_.join();
    }
    for (const int fd : { escuta_, parar_[0], parar_[1] })
        if (fd >= 0)
            ::close(fd);
}

QString RelayComandos::conninfo(const QString& banco) const
{
    return QStringLiteral("host=%1 port=%2 dbname=%3").arg(pasta_.path()).arg(kPorta).arg(banco);
}

void RelayComandos::executa()
{
    std::list<Sessao> sessoes;
    for (;;) {
        std::vector<pollfd> fds { { parar_[0], POLLIN, 0 }, { escuta_, POLLIN, 0 } };
        for (const Sessao& s : sessoes) {
            fds.push_back({ s.cliente, POLLIN, 0 });
            fds.push_back({ s.servidor, POLLIN, 0 });
        }
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents)
            return;
        std::size_t i = 2;
        for (auto it = sessoes.begin(); it != sessoes.end(); i += 2) {
            bool encerra = false;
            char bloco[65536];
            if (fds[i + 1].revents) {
                // The server's side goes through untouched.
                const ssize_t n = ::recv(it->servidor, bloco, sizeof bloco, 0);
                encerra = n <= 0 || !escreveTudo(it->cliente, bloco, n);
            }
            if (!encerra && fds[i].revents) {
                const ssize_t n = ::recv(it->cliente, bloco, sizeof bloco, 0);
                if (n <= 0)
                    encerra = true;
                else
                    it->pendente.append(bloco, n);
                // Whole messages only, counted as they pass.
                while (!encerra) {
                    // A typed message: type byte, then a length that counts itself.
                    const int tipado = it->iniciada ? 1 : 0;
                    if (it->pendente.size() < tipado + 4)
                        break;
                    const qint32 campo = qFromBigEndian<qint32>(it->pendente.constData() + tipado);
                    if (campo < 4) {
                        encerra = true;
                        break;
                    }
                    const qsizetype tamanho = qsizetype(campo) + tipado;
                    if (it->pendente.size() < tamanho)
                        break;
                    if (!it->iniciada) {
                        // 80877103 asks for TLS, 80877104 for GSS encryption; anything
                        // else is the start-up message itself.
                        const qint32 codigo = qFromBigEndian<qint32>(it->pendente.constData() + 4);
                        it->iniciada = codigo != 80877103 && codigo != 80877104;
                    } else if (const char tipo = it->pendente.at(0); tipo == 'Q' || tipo == 'E') {
                        if (limite_ && comandos_.load() >= *limite_) {
                            cortou_ = true;
                            encerra = true;
                            break;
                        }
                        ++comandos_;
                    }
                    encerra = !escreveTudo(it->servidor, it->pendente.constData(), tamanho);
                    it->pendente.remove(0, tamanho);
                }
            }
            it = encerra ? sessoes.erase(it) : std::next(it);
        }
        if (fds[1].revents & POLLIN) {
            const int cliente = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
            if (cliente >= 0) {
                Sessao& s = sessoes.emplace_back();
                s.cliente = cliente;
                s.servidor = conectaServidor();
                if (s.servidor < 0)
                    sessoes.pop_back();
            }
        }
    }
}

} // namespace rot::test
