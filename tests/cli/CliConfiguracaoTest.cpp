// The batch tool refuses to run over a settings file that shows a password to every user
// of the machine, before it reads its arguments further or connects.
#include "cli/ExecucaoCli.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace rot::test;

TEST(CliConfiguracao, AnExposedPasswordStopsEveryVerb)
{
    struct Caso {
        QFileDevice::Permissions modo;
        int codigo; // 1: refused for the file; 2: the file accepted, the bad date refused
    };
    const QFileDevice::Permissions dono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const Caso& c : { Caso { dono | QFileDevice::ReadGroup | QFileDevice::ReadOther, 1 },
             Caso { dono | QFileDevice::ReadOther, 1 }, Caso { dono | QFileDevice::ReadGroup, 2 },
             Caso { dono, 2 } }) {
        SCOPED_TRACE(int(c.modo));
        const QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("roteirizacao.ini"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ravex_usuario=integracao@exemplo.com\nravex_senha=s3nh4\n");
        f.close();
        ASSERT_TRUE(QFile::setPermissions(arquivo, c.modo));

        const Execucao r = executaCli({ "pedidos", "--empresa", "1", "--lista", "pendentes", "--de",
                                          "2026-02-30", "--ate", "2026-03-01" },
            { .arquivoConfig = arquivo });
        EXPECT_EQ(r.codigo, c.codigo) << r.erros.toStdString();
        EXPECT_TRUE(r.saida.isEmpty());
        EXPECT_FALSE(r.erros.contains(QStringLiteral("s3nh4")));
        if (c.codigo == 1) {
            EXPECT_TRUE(r.erros.startsWith(QStringLiteral("Erro: o arquivo de configuração ") + arquivo))
                << r.erros.toStdString();
            EXPECT_TRUE(r.erros.contains(QStringLiteral("(ravex_senha)")));
        } else {
            EXPECT_TRUE(r.erros.contains(QStringLiteral("--de não é uma data"))) << r.erros.toStdString();
        }
    }
}
