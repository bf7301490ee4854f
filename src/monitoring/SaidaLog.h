#pragma once
// The engine's progress log as a sink: the window paints it in its coloured log, the batch
// tool prints it to the terminal, tests record it. Lines reach a sink with their secrets
// already masked.
#include <cstdio>
#include <QList>
#include <QString>

namespace rot::monitoring
{

// Black for progress, green for success, red for errors, the highlight colour for notes
// (a record already integrated, nothing to fetch).
enum class CorLog { Preto, Verde, Vermelho, Destaque };

class SaidaLog
{
public:
    virtual ~SaidaLog() = default;
    virtual void linha(const QString& texto, CorLog cor) = 0;
};

// Plain lines on a stream; ANSI colours only when the stream is a terminal. The black
// copy of an error that the buttons' error path writes right after its red line is not
// printed again: a terminal shows each error once.
class SaidaTerminal : public SaidaLog
{
public:
    explicit SaidaTerminal(std::FILE* destino = stdout);
    // Colours on or off whatever the stream is.
    SaidaTerminal(std::FILE* destino, bool cores);
    void linha(const QString& texto, CorLog cor) override;

private:
    std::FILE* destino_;
    bool cores_;
    QString ultimaVermelha_; // the red line just printed, until another line follows
};

// Keeps every line (tests, and a window that repaints from it).
class SaidaGravada : public SaidaLog
{
public:
    struct Linha {
        QString texto;
        CorLog cor;
    };
    void linha(const QString& texto, CorLog cor) override { linhas_.append({ texto, cor }); }
    const QList<Linha>& linhas() const { return linhas_; }
    QString texto() const;

private:
    QList<Linha> linhas_;
};

// The ANSI escape that starts a line of that colour ("" for black), and the reset.
const char* corAnsi(CorLog cor);
inline constexpr const char* kAnsiFim = "\x1b[0m";

} // namespace rot::monitoring
