#include "RemessaTeste.h"

#include "CaminhosTeste.h"
#include "common/Funcoes.h"

#include <fstream>
#include <iterator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rot::test
{

void RemessaTeste::SetUp()
{
    DatabaseTest::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(dir_.isValid());
    // No regional setting: the installation's default (pt_BR) writes the expected bytes,
    // whatever the machine's locale (the suite also runs these under C and pt_BR).
    localeAnterior_ = qgetenv("ROT_LOCALE");
    qunsetenv("ROT_LOCALE");
    carregaDadosRemessa(db());
}

void RemessaTeste::TearDown()
{
    if (localeAnterior_.isNull())
        qunsetenv("ROT_LOCALE");
    else
        qputenv("ROT_LOCALE", localeAnterior_);
    DatabaseTest::TearDown();
}

QString RemessaTeste::nomeEsperado(const QString& base, const QString& sufixo)
{
    const QString data = DataHoraServidor(db()).date().toString(QStringLiteral("dd-MM-yyyy"));
    return pasta() + u'/' + base + u'-' + data + sufixo + QStringLiteral(".txt");
}

QStringList RemessaTeste::arquivosDaPasta() const
{
    return QDir(pasta()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray lerBytes(const QString& caminho)
{
    std::ifstream in(QFile::encodeName(caminho).toStdString(), std::ios::binary);
    if (!in)
        return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

void comparaComEsperado(const QString& arquivo, const QString& esperado)
{
    const QString caminhoEsperado = QStringLiteral(ROT_SOURCE_DIR "/tests/fixtures/remessa/") + esperado;
    const QByteArray atual = lerBytes(arquivo);
    const QByteArray previsto = lerBytes(caminhoEsperado);
    ASSERT_FALSE(atual.isEmpty()) << "nothing written to " << arquivo.toStdString();
    if (atual == previsto)
        return;
    const QString copia = QStringLiteral(ROT_BINARY_DIR "/remessa-atual/") + esperado;
    QDir().mkpath(QFileInfo(copia).path());
    std::ofstream(QFile::encodeName(copia).toStdString(), std::ios::binary)
        .write(atual.constData(), atual.size());
    const QList<QByteArray> linhasAtuais = atual.split('\n');
    const QList<QByteArray> linhasPrevistas = previsto.split('\n');
    for (qsizetype i = 0; i < qMax(linhasAtuais.size(), linhasPrevistas.size()); ++i) {
        const QByteArray a = linhasAtuais.value(i);
        const QByteArray p = linhasPrevistas.value(i);
        if (a != p) {
            ADD_FAILURE() << esperado.toStdString() << " differs at line " << i + 1 << "\n  written:  ["
                          << a.toStdString() << "]\n  expected: [" << p.toStdString() << "]\n  kept in "
                          << copia.toStdString();
            return;
        }
    }
}

} // namespace rot::test
