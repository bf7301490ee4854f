#pragma once
// What the verbs over one imported run share: --retorno, the run checked to be the
// company's, and the values of its rows as the tables print them.
#include "cli/Opcoes.h"
#include "common/db/Database.h"

namespace rot::cli
{

Opcao opcaoRetorno();

// True when the run `idRetorno` exists and is the company's: a run of another company
// is not reached through this one.
bool retornoDaEmpresa(Database& db, qlonglong empresa, qlonglong idRetorno);

// A value of a row for people: null as "-", newlines as " / ".
QString textoCampo(const QVariant& valor);

} // namespace rot::cli
