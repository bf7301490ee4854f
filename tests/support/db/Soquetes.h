#pragma once
// What the relays in front of the test or benchmark server share: the server's own
// socket, whole writes, and a client's bytes cut into whole protocol messages.
#include <functional>
#include <optional>
#include <QByteArray>
#include <sys/un.h>
#include <thread>

namespace rot::test
{

// A Unix socket address for `caminho`; false when the path does not fit.
bool enderecoUnix(const QByteArray& caminho, sockaddr_un& endereco);

// A connection to the server PGHOST (a socket folder) and PGPORT name; -1 when it fails.
int conectaServidor();

// Writes all of it (false when the peer is gone).
bool escreveTudo(int fd, const char* dados, qsizetype tamanho);

// The two ends of a relayed session, closed with it.
struct ParDeSoquetes {
    int cliente = -1;
    int servidor = -1;

    ParDeSoquetes() = default;
    ~ParDeSoquetes();
    ParDeSoquetes(const ParDeSoquetes&) = delete;
    ParDeSoquetes& operator=(const ParDeSoquetes&) = delete;
};

// Takes the next client waiting on `escuta` and connects it to the server; false when
// either fails (nothing stays open then).
bool aceitaSessao(int escuta, ParDeSoquetes& par);

// A relay's thread and the pipe that wakes it to end (its read end polled by the thread).
class ThreadDoRelay
{
public:
    ThreadDoRelay();
    ~ThreadDoRelay(); // para()
    ThreadDoRelay(const ThreadDoRelay&) = delete;
    ThreadDoRelay& operator=(const ThreadDoRelay&) = delete;

    bool ok() const { return parar_[0] >= 0; }
    void inicia(std::function<void()> corpo) { thread_ = std::thread(std::move(corpo)); }
    // Readable once the thread should end.
    int sinalDeParada() const { return parar_[0]; }
    // Wakes the thread and waits for it (nothing when it is not running).
    void para();

private:
    int parar_[2] = { -1, -1 };
    std::thread thread_;
};

// The messages a client sends, whole, as they arrive. The first messages of a session carry
// no type byte (the start-up message, and the encryption requests before it).
class MensagensCliente
{
public:
    struct Mensagem {
        char tipo = 0; // 0 for the start-up messages
        qsizetype tamanho = 0; // of the whole message, type byte included
    };
    void acrescenta(const char* dados, qsizetype tamanho) { pendente_.append(dados, tamanho); }
    // The next whole message at the front of what arrived, if any; `invalida` is set when
    // the stream cannot be a client's. The message stays until descarta().
    std::optional<Mensagem> proxima(bool& invalida);
    const char* dados() const { return pendente_.constData(); }
    void descarta(qsizetype tamanho) { pendente_.remove(0, tamanho); }

private:
    bool iniciada_ = false;
    QByteArray pendente_;
};

// Whether a client message ends a round trip: a Sync of the extended protocol, or a
// simple Query.
inline bool fechaIdaEVolta(char tipo)
{
    return tipo == 'S' || tipo == 'Q';
}

} // namespace rot::test
