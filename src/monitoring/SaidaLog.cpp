/*
 * Prints progress lines to a stream, coloured or plain, and joins recorded lines into one text.
 * The terminal sink keeps state between calls, so what it prints depends on the order lines arrive
 * in.
 */
#include "monitoring/SaidaLog.h"

#include <unistd.h>

namespace rot::monitoring
{

const char* corAnsi(CorLog cor)
{
    switch (cor) {
    case CorLog::Verde:
        return "\x1b[1;32m";
    case CorLog::Vermelho:
        return "\x1b[1;31m";
    case CorLog::Destaque:
        return "\x1b[1;34m";
    case CorLog::Preto:
        break;
    }
    return "";
}

SaidaTerminal::SaidaTerminal(std::FILE* destino)
    : SaidaTerminal(destino, ::isatty(::fileno(destino)) == 1)
{
}

SaidaTerminal::SaidaTerminal(std::FILE* destino, bool cores)
    : destino_(destino)
    , cores_(cores)
{
}

void SaidaTerminal::linha(const QString& texto, CorLog cor)
{
    // In Qt a null QString equals an empty one: without the isNull test a blank black line would
    // be dropped as a repeat. A second black copy is printed, since the first one clears the
    // memory.
    const bool repeticao = cor == CorLog::Preto && !ultimaVermelha_.isNull() && texto == ultimaVermelha_;
    ultimaVermelha_ = cor == CorLog::Vermelho ? texto : QString();
    if (repeticao)
        return;
    const QByteArray bytes = texto.toUtf8();
    const bool pinta = cores_ && cor != CorLog::Preto;
    if (pinta)
        std::fprintf(destino_, "%s%s%s\n", corAnsi(cor), bytes.constData(), kAnsiFim);
    else
        std::fprintf(destino_, "%s\n", bytes.constData());
    // Shows the line at once even when the stream is a buffered pipe or file.
    std::fflush(destino_);
}

QString SaidaGravada::texto() const
{
    QString t;
    for (const Linha& l : linhas_)
        t += l.texto + u'\n';
    return t;
}

} // namespace rot::monitoring
