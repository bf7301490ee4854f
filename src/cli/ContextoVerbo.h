#pragma once
// What the common step hands a verb's body once the command line is accepted: the options
// read, the company (with the period and the imported run when the verb works on them)
// checked, the connection opened for the company, and standard error. Standard output is
// written through escreveSaida, which reports a write that fails.
#include "cli/Opcoes.h"
#include "common/db/Database.h"

#include <optional>
#include <QTextStream>

namespace rot::cli
{

struct ContextoVerbo {
    const Opcoes& opcoes;
    const QString& comando; // "roteirizacao-cli VERBO", as refusals name it
    qlonglong empresa = 0;
    std::optional<Periodo> periodo; // --de/--ate, when the verb works on a period
    qlonglong idRetorno = 0; // --retorno, for the verbs over one imported run
    Database& db;
    QTextStream& erros;

    // Refuses the arguments for a reason only the database tells (the company's
    // planner): SaidaArgumentos, the reason on standard error.
    int recusa(const QString& motivo) const { return recusaArgumentos(comando, motivo); }
};

} // namespace rot::cli
