// The one publishing path: a file appears whole under its name or not at all.
#include "common/PublicacaoArquivo.h"
#include "common/Error.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace rot;

namespace
{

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

// Only a regular file is replaced: a folder, a special file (a pipe here, as a device
// such as /dev/full) or a link under the name is refused with the reason, and stays.
TEST(PublicacaoArquivo, SoSubstituiArquivoComum)
{
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath("alvo.txt");
    publicaSubstituindo(alvo, "alvo");
    const QString dir = pasta.filePath("pasta.xlsx");
    ASSERT_TRUE(QDir().mkdir(dir));
    const QString fifo = pasta.filePath("fila.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = pasta.filePath("link.txt");
    ASSERT_TRUE(QFile::link(alvo, link));

    struct Caso {
        QString caminho;
        const char* motivo;
    };
    for (const Caso& c :
        { Caso { dir, "o destino é uma pasta" }, Caso { fifo, "o destino não é um arquivo comum" },
            Caso { link, "o destino é um link simbólico" } }) {
        try {
            publicaSubstituindo(c.caminho, "novo");
            ADD_FAILURE() << "publicou sobre " << c.caminho.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("Não foi possível gravar o arquivo %1: %2; informe o nome de um arquivo")
                    .arg(c.caminho, QString::fromUtf8(c.motivo)));
        }
    }
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat st {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(le(alvo), QByteArray("alvo"));
    // nothing left behind but what was there
    EXPECT_EQ(
        QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList({ "alvo.txt", "fila.txt", "link.txt", "pasta.xlsx" }));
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

// The user's private temporary folder: created closed to others, tightened when it was
// left open, refused when the name is a link planted by someone else.
TEST(PublicacaoArquivo, PastaTemporariaPrivadaFechadaEsemLinks)
{
    QTemporaryDir raiz;
    const QByteArray antes = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(raiz.path()));
    const auto restaura = qScopeGuard([&] { qputenv("TMPDIR", antes); });

    const QString pasta = pastaTemporariaPrivada();
    EXPECT_EQ(QFileInfo(pasta).absolutePath(), QFileInfo(raiz.path()).absoluteFilePath());
    const auto outros = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ((QFileInfo(pasta).permissions() & outros).toInt(), 0);
    QFile::setPermissions(pasta, QFileInfo(pasta).permissions() | QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(pastaTemporariaPrivada(), pasta);
    EXPECT_EQ((QFileInfo(pasta).permissions() & outros).toInt(), 0);

    publicaPrivado(QDir(pasta).filePath("r.txt"), "conteudo");
    EXPECT_EQ(le(QDir(pasta).filePath("r.txt")), QByteArray("conteudo"));
    EXPECT_EQ((QFileInfo(QDir(pasta).filePath("r.txt")).permissions() & outros).toInt(), 0);

    // A link under the folder's name is never followed.
    QTemporaryDir alheia;
    ASSERT_TRUE(QDir(pasta).removeRecursively());
    ASSERT_TRUE(QFile::link(alheia.path(), pasta));
    EXPECT_THROW(pastaTemporariaPrivada(), Error);
}
