// A settings file that holds a password is refused while every user can read it: real
// files, their modes set on disk.
#include "common/SegredosConfiguracao.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace rot;

namespace
{

constexpr QFileDevice::Permissions donoLeGrava = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions modo0640 = donoLeGrava | QFileDevice::ReadGroup;
constexpr QFileDevice::Permissions modo0644 = modo0640 | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions modo0604 = donoLeGrava | QFileDevice::ReadOther;

QString grava(const QTemporaryDir& pasta, const QByteArray& conteudo, QFileDevice::Permissions modo)
{
    const QString caminho = pasta.filePath(QStringLiteral("roteirizacao.ini"));
    QFile arquivo(caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(conteudo);
    arquivo.close();
    EXPECT_TRUE(QFile::setPermissions(caminho, modo));
    return caminho;
}

} // namespace

TEST(SegredosConfiguracao, RefusesAFilledPasswordOnlyWhenOthersCanRead)
{
    struct Caso {
        QByteArray conteudo;
        QFileDevice::Permissions modo;
        QString segredos; // the keys named in the refusal; empty: accepted
    };
    const Caso casos[] = {
        { "ravex_usuario=a@b.com\nravex_senha=s3nh4\n", modo0644, "ravex_senha" },
        { "ravex_usuario=a@b.com\nravex_senha=s3nh4\n", modo0604, "ravex_senha" },
        { "ravex_usuario=a@b.com\nravex_senha=s3nh4\n", modo0640, "" },
        { "ravex_usuario=a@b.com\nravex_senha=\n", modo0644, "" },
        { "[servico]\nSenha_API=xyz\nPassword=abc\n", modo0644, "servico/Password, servico/Senha_API" },
        { "dsn=host=erp dbname=norax password=s3nh4\n", modo0644, "dsn" },
        { "dsn=\"postgresql://rot:s3nh4@erp/norax\"\n", modo0644, "dsn" },
        { "dsn=host=erp dbname=norax user=rot\n", modo0644, "" },
        { "papel=NORAX_USER\nlocale=pt_BR\ntrafegus_aplicacao=101\n", modo0644, "" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conteudo.toStdString());
        const QTemporaryDir pasta;
        const QString arquivo = grava(pasta, c.conteudo, c.modo);
        const std::optional<QString> recusa = recusaArquivoConfiguracao(arquivo);
        if (c.segredos.isEmpty()) {
            EXPECT_FALSE(recusa.has_value()) << recusa.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(segredosPreenchidos(arquivo).join(QStringLiteral(", ")), c.segredos);
        EXPECT_TRUE(recusa->contains(arquivo)) << recusa->toStdString();
        EXPECT_TRUE(recusa->contains(QStringLiteral("(%1)").arg(c.segredos))) << recusa->toStdString();
        // The refusal names the key, never the secret.
        EXPECT_FALSE(recusa->contains(QStringLiteral("s3nh4")));
        EXPECT_FALSE(recusa->contains(QStringLiteral("xyz")));
    }
}

TEST(SegredosConfiguracao, NoFileIsNoRefusal)
{
    const QTemporaryDir pasta;
    EXPECT_FALSE(recusaArquivoConfiguracao(QString()).has_value());
    EXPECT_FALSE(recusaArquivoConfiguracao(pasta.filePath(QStringLiteral("nenhum.ini"))).has_value());
}
