#pragma once
// The batch tool's general help, shared by `--help` and the manual page, so that they
// say the same.
#include <QString>
#include <QStringList>

namespace rot::cli
{

// "roteirizacao-cli VERBO [opções] [--detalhes]"
QString usoGeral();
// What holds for every verb: the connection, --detalhes, each verb's --help.
QStringList notasGerais();
// The whole text of `roteirizacao-cli --help`: usage, the list of verbs, the notes.
QString textoAjudaGeral();

} // namespace rot::cli
