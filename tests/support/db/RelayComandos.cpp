#include "support/db/RelayComandos.h"

#include "support/db/Soquetes.h"

#include <list>
#include <poll.h>
#include <QFile>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace rot::test
{

namespace
{

constexpr int kPorta = 5432; // the socket's name only: .s.PGSQL.5432 in the relay's folder

// One client's session: its socket, the server's, and the client's messages.
struct Sessao {
    ParDeSoquetes par;
    MensagensCliente mensagens;
};

} // namespace

RelayComandos::RelayComandos(std::optional<int> limite)
    : limite_(limite)
{
    sockaddr_un endereco;
    if (!pasta_.isValid()
        || !enderecoUnix(
            QFile::encodeName(pasta_.filePath(QStringLiteral(".s.PGSQL.%1").arg(kPorta))), endereco)
        || !thread_.ok())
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
    thread_.inicia([this] { executa(); });
}

RelayComandos::~RelayComandos()
{
    thread_.para();
    if (escuta_ >= 0)
        ::close(escuta_);
}

QString RelayComandos::conninfo(const QString& banco) const
{
    return QStringLiteral("host=%1 port=%2 dbname=%3").arg(pasta_.path()).arg(kPorta).arg(banco);
}

void RelayComandos::executa()
{
    std::list<Sessao> sessoes;
    for (;;) {
        std::vector<pollfd> fds { { thread_.sinalDeParada(), POLLIN, 0 }, { escuta_, POLLIN, 0 } };
        for (const Sessao& s : sessoes) {
            fds.push_back({ s.par.cliente, POLLIN, 0 });
            fds.push_back({ s.par.servidor, POLLIN, 0 });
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
                const ssize_t n = ::recv(it->par.servidor, bloco, sizeof bloco, 0);
                encerra = n <= 0 || !escreveTudo(it->par.cliente, bloco, n);
            }
            if (!encerra && fds[i].revents) {
                const ssize_t n = ::recv(it->par.cliente, bloco, sizeof bloco, 0);
                if (n <= 0)
                    encerra = true;
                else
                    it->mensagens.acrescenta(bloco, n);
                // Whole messages only, counted as they pass.
                bool invalida = false;
                while (!encerra) {
                    const std::optional<MensagensCliente::Mensagem> m = it->mensagens.proxima(invalida);
                    if (!m) {
                        encerra = invalida;
                        break;
                    }
                    if (m->tipo == 'Q' || m->tipo == 'E') {
                        if (limite_ && comandos_.load() >= *limite_) {
                            cortou_ = true;
                            encerra = true;
                            break;
                        }
                        ++comandos_;
                    }
                    encerra = !escreveTudo(it->par.servidor, it->mensagens.dados(), m->tamanho);
                    it->mensagens.descarta(m->tamanho);
                }
            }
            it = encerra ? sessoes.erase(it) : std::next(it);
        }
        if (fds[1].revents & POLLIN) {
            Sessao& s = sessoes.emplace_back();
            if (!aceitaSessao(escuta_, s.par))
                sessoes.pop_back();
        }
    }
}

} // namespace rot::test
