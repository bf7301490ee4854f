#pragma once
// The batch tool's exit codes and its standard output.
#include <QString>

namespace rot::cli
{

// Exit codes shared by every verb.
enum Saida {
    SaidaOk = 0,
    SaidaFalha = 1, // the operation failed (database, files, services)
    SaidaArgumentos = 2, // the command line was not understood
    // Part of the work was committed beside what was refused (a Visilog return with
    // rejected orders): the result is printed and what was refused listed.
    SaidaParcial = 3,
    // The registration check ran, but some customer could not be consulted (the service
    // failed or the check's time ran out): a scheduled job sees an outage.
    SaidaNaoConsultado = 4
};

// Writes a verb's result to standard output; a write that fails (a full disk, a closed
// pipe) is reported on standard error and gives SaidaFalha.
int escreveSaida(const QString& texto);

} // namespace rot::cli
