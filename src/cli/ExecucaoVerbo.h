#pragma once
// The one step every verb goes through: its options read against its table entry, what
// it needs read and checked, the connection opened once for the company, then its body.
#include "cli/TabelaVerbos.h"

#include <QStringList>

namespace rot::cli
{

// `argumentos`: the verb's arguments, the first being the name it was called by
// ("roteirizacao-cli VERBO"). Returns the exit code: SaidaOk after the help, SaidaArgumentos
// when the arguments are refused (the reason on standard error), else the body's. Failures
// of the connection and of the body are thrown (rot::Error) as they come.
int executaVerbo(const DefinicaoVerbo& verbo, const QStringList& argumentos);

} // namespace rot::cli
