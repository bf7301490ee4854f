// Writes the batch tool's manual page to standard output, at build time:
//   roteirizacao-cli-manual VERSÃO ARQUIVO_CONFIGURAÇÃO PASTA_DIA SAÍDA
#include "cli/ManualCli.h"

#include <cstdio>
#include <QSaveFile>

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "uso: roteirizacao-cli-manual VERSÃO ARQUIVO_CONFIGURAÇÃO PASTA_DIA SAÍDA\n");
        return 2;
    }
    const QString pagina = rot::cli::manualCli({ .versao = QString::fromLocal8Bit(argv[1]),
        .arquivoConfiguracao = QString::fromLocal8Bit(argv[2]),
        .pastaDia = QString::fromLocal8Bit(argv[3]) });
    QSaveFile arquivo(QString::fromLocal8Bit(argv[4]));
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(pagina.toUtf8()) < 0 || !arquivo.commit()) {
        fprintf(stderr, "roteirizacao-cli-manual: %s\n", qPrintable(arquivo.errorString()));
        return 1;
    }
    return 0;
}
