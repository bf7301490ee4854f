#pragma once
// Several exchanges with outside services in flight at once, on the calling thread: up to
// a set number run together, the others wait their turn in the order they were asked.
// Each keeps its own time-out and ends as HttpExchange ends one (a reply, or the failure
// it would throw), so a caller treats each as if it had been asked alone. While the caller
// waits, the event loop runs with user input excluded, as for one exchange.
#include "common/http/HttpRequest.h"

#include <memory>
#include <optional>
#include <QDeadlineTimer>
#include <QString>

namespace rot::http
{

// The end of one exchange.
struct FimTroca {
    int id = -1;
    std::optional<HttpReply> resposta; // empty: the exchange failed
    QString falha; // the failure's text, as HttpExchange would throw it
};

class TrocasSimultaneas
{
public:
    // `maximo`: how many exchanges at most are in flight together (at least one).
    explicit TrocasSimultaneas(int maximo);
    ~TrocasSimultaneas();
    TrocasSimultaneas(const TrocasSimultaneas&) = delete;
    TrocasSimultaneas& operator=(const TrocasSimultaneas&) = delete;

    // Asks for an exchange; it starts as soon as a place is free. Returns its id (counting
    // from 0 in the order asked).
    int pede(const HttpRequest& requisicao);
    // The next exchange to end, in the order they end; nothing when every exchange asked
    // has been returned, or the deadline passed first.
    std::optional<FimTroca> proxima(QDeadlineTimer prazo = QDeadlineTimer(QDeadlineTimer::Forever));
    // Exchanges asked and not yet returned by proxima().
    int pendentes() const;
    // Drops every exchange not yet returned: those in flight are aborted.
    void cancelaTodas();

private:
    struct Estado;
    std::unique_ptr<Estado> d_;
};

} // namespace rot::http
