#include "support/db/Soquetes.h"

#include <cstring>
#include <fcntl.h>
#include <QtEndian>
#include <sys/socket.h>
#include <unistd.h>

namespace rot::test
{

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

ParDeSoquetes::~ParDeSoquetes()
{
    for (const int fd : { cliente, servidor })
        if (fd >= 0)
            ::close(fd);
}

bool aceitaSessao(int escuta, ParDeSoquetes& par)
{
    par.cliente = ::accept4(escuta, nullptr, nullptr, SOCK_CLOEXEC);
    if (par.cliente < 0)
        return false;
    par.servidor = conectaServidor();
    return par.servidor >= 0;
}

ThreadDoRelay::ThreadDoRelay()
{
    if (::pipe2(parar_, O_CLOEXEC) != 0)
        parar_[0] = parar_[1] = -1;
}

ThreadDoRelay::~ThreadDoRelay()
{
    para();
    for (const int fd : parar_)
        if (fd >= 0)
            ::close(fd);
}

void ThreadDoRelay::para()
{
    if (!thread_.joinable())
        return;
    const char fim = 0;
    [[maybe_unused]] const ssize_t n = ::write(parar_[1], &fim, 1);
    thread_.join();
}

std::optional<MensagensCliente::Mensagem> MensagensCliente::proxima(bool& invalida)
{
    invalida = false;
    // A typed message: type byte, then a length that counts itself.
    const int tipado = iniciada_ ? 1 : 0;
    if (pendente_.size() < tipado + 4)
        return std::nullopt;
    const qint32 campo = qFromBigEndian<qint32>(pendente_.constData() + tipado);
    if (campo < 4) {
        invalida = true;
        return std::nullopt;
    }
    const qsizetype tamanho = qsizetype(campo) + tipado;
    if (pendente_.size() < tamanho)
        return std::nullopt;
    Mensagem m { iniciada_ ? pendente_.at(0) : char(0), tamanho };
    if (!iniciada_) {
        // 80877103 asks for TLS, 80877104 for GSS encryption; anything else is the
        // start-up message itself.
        const qint32 codigo = qFromBigEndian<qint32>(pendente_.constData() + 4);
        iniciada_ = codigo != 80877103 && codigo != 80877104;
    }
    return m;
}

} // namespace rot::test
