// The one publishing path: a file appears whole under its name or not at all.
#include "common/Error.h"
#include "common/PublicacaoArquivo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rot;

namespace {

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

QStringList conteudoDaPasta(const QTemporaryDir& pasta)
{
    return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(PublicacaoArquivo, SubstituindoTrocaOArquivoInteiroSemDeixarTemporario)
{
    QTemporaryDir pasta;
    const QString nome = pasta.filePath("planilha.xlsx");
    publicaSubstituindo(nome, "primeira versão, mais longa");
    publicaSubstituindo(nome, "segunda");
    EXPECT_EQ(le(nome), QByteArray("segunda"));
    EXPECT_EQ(conteudoDaPasta(pasta), QStringList { "planilha.xlsx" });
}

TEST(PublicacaoArquivo, SemSobrescreverRespeitaONomeDeOutroEDepoisPublica)
{
    QTemporaryDir pasta;
    const QString nome = pasta.filePath("REMESSA.txt");
    EXPECT_TRUE(publicaSemSobrescrever(nome, "meu"));
    EXPECT_FALSE(publicaSemSobrescrever(nome, "outro"));
    EXPECT_EQ(le(nome), QByteArray("meu"));
    // a dangling link is a taken name as well: writing through it would create a file elsewhere
    const QString link = pasta.filePath("LINK.txt");
    ASSERT_TRUE(QFile::link(pasta.filePath("alvo-inexistente"), link));
    EXPECT_FALSE(publicaSemSobrescrever(link, "x"));
    EXPECT_FALSE(QFile::exists(pasta.filePath("alvo-inexistente")));
    EXPECT_EQ(conteudoDaPasta(pasta).size(), 2);
}

TEST(PublicacaoArquivo, TemporarioNaoConfirmadoSomeEDestinoFicaIntacto)
{
    QTemporaryDir pasta;
    const QString nome = pasta.filePath("dados.txt");
    publicaSubstituindo(nome, "intacto");
    {
        ArquivoTemporario t(nome);
        t.grava("pela metade");
        // an error before confirmation: the guard leaves scope
    }
    EXPECT_EQ(le(nome), QByteArray("intacto"));
    EXPECT_EQ(conteudoDaPasta(pasta), QStringList { "dados.txt" });
}

TEST(PublicacaoArquivo, PastaInexistenteFalhaComONome)
{
    QTemporaryDir pasta;
    const QString nome = pasta.filePath("nao/existe/arquivo.txt");
    try {
        publicaSemSobrescrever(nome, "x");
        FAIL() << "publicou numa pasta inexistente";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(nome)) << e.message().toStdString();
    }
}
