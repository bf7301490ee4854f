// The progress log printed by the batch tool: colours only on a terminal.
#include "monitoring/SaidaLog.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <QFile>
#include <QTemporaryFile>

using namespace rot::monitoring;

namespace
{

QByteArray escreve(const std::function<void(SaidaTerminal&)>& escrita, std::optional<bool> cores)
{
    std::FILE* arquivo = std::tmpfile();
    {
        auto saida = cores ? SaidaTerminal(arquivo, *cores) : SaidaTerminal(arquivo);
        escrita(saida);
    }
    std::rewind(arquivo);
    QByteArray lido;
    char bloco[256];
    for (size_t n; (n = std::fread(bloco, 1, sizeof bloco, arquivo)) > 0;)
        lido.append(bloco, qsizetype(n));
    std::fclose(arquivo);
    return lido;
}

} // namespace

TEST(SaidaLog, TerminalLinesCarryAnsiColoursOnlyWhenAskedOrOnATerminal)
{
    const auto tres = [](SaidaTerminal& s) {
        s.linha(QStringLiteral("Enviando Pedido"), CorLog::Preto);
        s.linha(QStringLiteral("Pedido integrado com sucesso..."), CorLog::Verde);
        s.linha(QStringLiteral("Atenção! Falha"), CorLog::Vermelho);
        s.linha(QStringLiteral("Viagem já está integrado com Ravex"), CorLog::Destaque);
    };
    EXPECT_EQ(escreve(tres, true),
        QByteArray("Enviando Pedido\n\x1b[1;32mPedido integrado com sucesso...\x1b[0m\n"
                   "\x1b[1;31mAten\xc3\xa7\xc3\xa3o! Falha\x1b[0m\n"
                   "\x1b[1;34mViagem j\xc3\xa1 est\xc3\xa1 integrado com Ravex\x1b[0m\n"));
    const QByteArray simples(
        "Enviando Pedido\nPedido integrado com sucesso...\nAten\xc3\xa7\xc3\xa3o! Falha\n"
        "Viagem j\xc3\xa1 est\xc3\xa1 integrado com Ravex\n");
    EXPECT_EQ(escreve(tres, false), simples);
    // A file is no terminal: no escapes in a redirected output.
    EXPECT_EQ(escreve(tres, std::nullopt), simples);
}

// The buttons' error path repeats the red line's text in black: the terminal prints it
// once. A black line equal to an earlier, not immediately preceding, red line is printed.
TEST(SaidaLog, AnErrorIsPrintedOnce)
{
    const auto erro = [](SaidaTerminal& s) {
        s.linha(QStringLiteral("Atenção! Falha - x"), CorLog::Vermelho);
        s.linha(QStringLiteral("Atenção! Falha - x"), CorLog::Preto);
        s.linha(QStringLiteral("Enviando"), CorLog::Preto);
        s.linha(QStringLiteral("Atenção! Falha - x"), CorLog::Preto);
    };
    EXPECT_EQ(escreve(erro, false),
        QByteArray("Aten\xc3\xa7\xc3\xa3o! Falha - x\nEnviando\nAten\xc3\xa7\xc3\xa3o! Falha - x\n"));
}
