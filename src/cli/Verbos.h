#pragma once
// The batch tool's verbs. Each takes its own arguments (the first being the name it was
// called by) and returns the process's exit code.
#include <QStringList>

namespace rot::cli
{

// Exit codes shared by every verb.
enum Saida {
    SaidaOk = 0,
    SaidaFalha = 1, // the operation failed (database, files, services)
    SaidaArgumentos = 2 // the command line was not understood
};

struct Verbo {
    const char* nome;
    const char* resumo;
    int (*executa)(const QStringList& argumentos);
};

int verboPedidos(const QStringList& argumentos);
int verboSefaz(const QStringList& argumentos);
int verboGerar(const QStringList& argumentos);
int verboCarga(const QStringList& argumentos);
int verboRetorno(const QStringList& argumentos);
int verboRoteirizados(const QStringList& argumentos);
int verboDetalhes(const QStringList& argumentos);
int verboDesfazer(const QStringList& argumentos);
int verboArquivo(const QStringList& argumentos);
int verboViagem(const QStringList& argumentos);
int verboEnviarPedido(const QStringList& argumentos);

// Writes a verb's result to standard output; a write that fails (a full disk, a closed
// pipe) is reported on standard error and gives SaidaFalha.
int escreveSaida(const QString& texto);

} // namespace rot::cli
