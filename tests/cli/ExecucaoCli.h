#pragma once
// The batch tool run as a real process, with the settings of this machine kept out.
#include <QString>
#include <QStringList>

namespace rot::test
{

struct Execucao {
    int codigo = -1;
    QString saida;
    QString erros;
};

struct AmbienteCli {
    QString conninfo; // appended as --dsn when not empty
    QString papel = QStringLiteral(""); // ROT_PAPEL (null: unset; empty: the login's own rights)
    QString colunas; // COLUMNS (empty: no limit)
    QString arquivoConfig; // ROT_CONFIG (a file that need not exist)
    QStringList variaveis; // more of the environment, "NOME=valor"
};

// "--saida-em FILE" among the arguments (of the test, not of the tool) sends standard
// output to that file.
Execucao executaCli(QStringList argumentos, const AmbienteCli& ambiente);

} // namespace rot::test
