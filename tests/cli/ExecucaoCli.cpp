#include "cli/ExecucaoCli.h"
#include "CaminhosTeste.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace rot::test
{

Execucao executaCli(QStringList args, const AmbienteCli& ambiente)
{
    const QString programa = QStringLiteral(ROT_BINARY_DIR "/src/roteirizacao-cli");
    Execucao r;
    if (!QFileInfo(programa).isExecutable()) {
        ADD_FAILURE() << "roteirizacao-cli is not built: " << programa.toStdString();
        return r;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ROT_PAPEL"));
    if (!ambiente.papel.isNull())
        env.insert(QStringLiteral("ROT_PAPEL"), ambiente.papel);
    if (!ambiente.arquivoConfig.isEmpty())
        env.insert(QStringLiteral("ROT_CONFIG"), ambiente.arquivoConfig);
    env.remove(QStringLiteral("COLUMNS"));
    if (!ambiente.colunas.isEmpty())
        env.insert(QStringLiteral("COLUMNS"), ambiente.colunas);
    for (const QString& v : ambiente.variaveis)
        env.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
    p.setProcessEnvironment(env);
    if (const qsizetype i = args.indexOf(QStringLiteral("--saida-em")); i >= 0) {
        p.setStandardOutputFile(args.value(i + 1));
        args.remove(i, 2);
    }
    if (!ambiente.conninfo.isEmpty())
        args << QStringLiteral("--dsn") << ambiente.conninfo;
    p.start(programa, args);
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "roteirizacao-cli did not finish";
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace rot::test
