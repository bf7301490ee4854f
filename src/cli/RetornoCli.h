#pragma once
// What the verbs over one imported run share: --empresa and --retorno read and checked,
// the connection opened for the company, and the run refused when it is another
// company's (or does not exist).
#include "cli/Opcoes.h"
#include "common/db/Database.h"

#include <memory>

namespace rot::cli
{

Opcao opcaoRetorno();

struct RetornoDaEmpresa {
    std::unique_ptr<Database> db;
    qlonglong empresa = 0;
    qlonglong idRetorno = 0;
};
// Reads --empresa and --retorno (positive numbers) and opens the connection. Empty with
// the exit code in `saida` when the arguments are refused (SaidaArgumentos) or the run
// is not one of the company's (SaidaFalha, reason on standard error).
std::optional<RetornoDaEmpresa> abreRetornoDaEmpresa(
    const Opcoes& opcoes, const QString& comando, int& saida);

// A value of a row for people: null as "-", newlines as " / ".
QString textoCampo(const QVariant& valor);

} // namespace rot::cli
