#include "RelayLatencia.h"

#include "support/db/Soquetes.h"

#include <algorithm>
#include <arpa/inet.h>
#include <deque>
#include <list>
#include <netinet/in.h>
#include <poll.h>
#include <QByteArray>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace rot::bench
{

namespace
{

using Relogio = std::chrono::steady_clock;

constexpr int kSessoes = 16;
constexpr qsizetype kRetidoPorLado = 8 * 1024 * 1024;
constexpr auto kVida = std::chrono::hours(1);

// Bytes held on one way until their time comes.
struct Lado {
    std::deque<std::pair<Relogio::time_point, QByteArray>> retidos;
    qsizetype bytes = 0;

    void retem(Relogio::time_point quando, QByteArray dados)
    {
        bytes += dados.size();
        retidos.emplace_back(quando, std::move(dados));
    }
    // Sends what is due to `fd`; false when the peer is gone.
    bool entrega(int fd, Relogio::time_point agora)
    {
        while (!retidos.empty() && retidos.front().first <= agora) {
            const QByteArray& dados = retidos.front().second;
            if (!test::escreveTudo(fd, dados.constData(), dados.size()))
                return false;
            bytes -= dados.size();
            retidos.pop_front();
        }
        return true;
    }
};

struct Sessao {
    test::ParDeSoquetes par;
    test::MensagensCliente mensagens;
    Lado aoServidor;
    Lado aoCliente;
};

} // namespace

RelayLatencia::RelayLatencia(std::chrono::milliseconds idaEVolta)
    : atraso_(idaEVolta / 2)
{
    if (!thread_.ok())
        return;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in endereco {};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = 0;
    socklen_t tamanho = sizeof endereco;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0
        || ::listen(fd, kSessoes) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
        ::close(fd);
        return;
    }
    escuta_ = fd;
    porta_ = ntohs(endereco.sin_port);
    thread_.inicia([this] { executa(); });
}

RelayLatencia::~RelayLatencia()
{
    thread_.para();
    if (escuta_ >= 0)
        ::close(escuta_);
}

void RelayLatencia::executa()
{
    const Relogio::time_point fim = Relogio::now() + kVida;
    std::list<Sessao> sessoes;
    for (;;) {
        const Relogio::time_point agora = Relogio::now();
        if (agora >= fim)
            return;
        // Wake for the next bytes due, or at the end of the relay's life.
        Relogio::time_point proximo = fim;
        std::vector<pollfd> fds { { thread_.sinalDeParada(), POLLIN, 0 },
            { escuta_, short(sessoes.size() < kSessoes ? POLLIN : 0), 0 } };
        for (const Sessao& s : sessoes) {
            fds.push_back({ s.par.cliente, short(s.aoServidor.bytes < kRetidoPorLado ? POLLIN : 0), 0 });
            fds.push_back({ s.par.servidor, short(s.aoCliente.bytes < kRetidoPorLado ? POLLIN : 0), 0 });
            for (const Lado* l : { &s.aoServidor, &s.aoCliente })
                if (!l->retidos.empty())
                    proximo = std::min(proximo, l->retidos.front().first);
        }
        const auto espera = std::chrono::ceil<std::chrono::milliseconds>(proximo - agora);
        if (::poll(fds.data(), fds.size(), int(std::max<qint64>(0, espera.count()))) < 0)
            continue;
        if (fds[0].revents)
            return;
        const Relogio::time_point chegada = Relogio::now();
        std::size_t i = 2;
        for (auto it = sessoes.begin(); it != sessoes.end(); i += 2) {
            bool encerra = false;
            char bloco[65536];
            if (fds[i + 1].revents) {
                const ssize_t n = ::recv(it->par.servidor, bloco, sizeof bloco, 0);
                if (n <= 0)
                    encerra = true;
                else
                    it->aoCliente.retem(chegada + atraso_, QByteArray(bloco, n));
            }
            if (!encerra && fds[i].revents) {
                const ssize_t n = ::recv(it->par.cliente, bloco, sizeof bloco, 0);
                if (n <= 0) {
                    encerra = true;
                } else {
                    it->aoServidor.retem(chegada + atraso_, QByteArray(bloco, n));
                    // Counted as they pass, whole messages only.
                    it->mensagens.acrescenta(bloco, n);
                    bool invalida = false;
                    while (const std::optional<test::MensagensCliente::Mensagem> m
                        = it->mensagens.proxima(invalida)) {
                        if (test::fechaIdaEVolta(m->tipo))
                            ++idasEVoltas_;
                        it->mensagens.descarta(m->tamanho);
                    }
                    encerra = invalida;
                }
            }
            const Relogio::time_point depois = Relogio::now();
            encerra = encerra || !it->aoServidor.entrega(it->par.servidor, depois)
                || !it->aoCliente.entrega(it->par.cliente, depois);
            it = encerra ? sessoes.erase(it) : std::next(it);
        }
        if (fds[1].revents & POLLIN) {
            Sessao& s = sessoes.emplace_back();
            if (!test::aceitaSessao(escuta_, s.par))
                sessoes.pop_back();
        }
    }
}

} // namespace rot::bench
