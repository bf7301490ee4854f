#pragma once
// The batch tool's manual page (roff, man(7) macros), written from the table of verbs and
// the general help, so that it says what `--help` says.
#include <QString>

namespace rot::cli
{

struct DadosManual {
    QString versao; // the project's version
    QString arquivoConfiguracao; // the installation's settings file
    QString pastaDia; // where each company's scheduled day is configured
};

QString manualCli(const DadosManual& dados);

// Text as roff reads it literally: backslashes and hyphens escaped, no line taken for a
// request.
QString textoRoff(const QString& texto);

} // namespace rot::cli
