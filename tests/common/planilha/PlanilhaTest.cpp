// Behaviour shared by both workbook formats, checked on the files read back.
#include "common/Error.h"
#include "common/planilha/FabricaPlanilha.h"
#include "common/planilha/PlanilhaXls.h"
#include "common/planilha/PlanilhaXlsx.h"
#include "support/planilha/LeituraPlanilha.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <gtest/gtest.h>

namespace
{

using rot::Planilha;
using teste::CelulaLida;
using teste::PlanilhaLida;

struct Formato {
    const char* extensao;
    PlanilhaLida (*le)(const QString&);
};

std::ostream& operator<<(std::ostream& os, const Formato& f)
{
    return os << f.extensao;
}

class PlanilhaTest : public ::testing::TestWithParam<Formato>
{
protected:
    QString caminho(const QString& nome) const
    {
        return pasta.filePath(nome + u'.' + QLatin1String(GetParam().extensao));
    }
    std::unique_ptr<Planilha> nova() const
    {
        return rot::criaPlanilhaPorExtensao(caminho(QStringLiteral("x")));
    }
    PlanilhaLida salvaELe(Planilha& planilha, const QString& nome = QStringLiteral("planilha")) const
    {
        planilha.salva(caminho(nome));
        return GetParam().le(caminho(nome));
    }
    QStringList arquivosNaPasta() const
    {
        return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir pasta;
};

struct CasoCelula {
    const char* descricao;
    std::function<void(Planilha&, int linha)> escreve;
    CelulaLida::Tipo tipo;
    QString texto; // text, or the date as the reader gives it
    double numero;
    QString formato;
};

TEST_P(PlanilhaTest, CelulasVoltamComoForamEscritas)
{
    const CasoCelula casos[] = {
        { "texto com acentos",
            [](Planilha& p, int l) { p.escreveTexto(l, 1, QStringLiteral("Ação São Paulo ç")); },
            CelulaLida::Texto, QStringLiteral("Ação São Paulo ç"), 0, {} },
        { "texto fora do Latin-1",
            [](Planilha& p, int l) { p.escreveTexto(l, 1, QStringLiteral("Preço € 10 – “já”")); },
            CelulaLida::Texto, QStringLiteral("Preço € 10 – “já”"), 0, {} },
        { "texto com brancos e quebra",
            [](Planilha& p, int l) { p.escreveTexto(l, 1, QStringLiteral("  0012 \nfim ")); },
            CelulaLida::Texto, QStringLiteral("  0012 \nfim "), 0, {} },
        { "inteiro", [](Planilha& p, int l) { p.escreveNumero(l, 1, 42); }, CelulaLida::Numero, {}, 42, {} },
        { "zero", [](Planilha& p, int l) { p.escreveNumero(l, 1, 0); }, CelulaLida::Numero, {}, 0, {} },
        { "negativo fracionário", [](Planilha& p, int l) { p.escreveNumero(l, 1, -1234.5678); },
            CelulaLida::Numero, {}, -1234.5678, {} },
        { "número formatado",
            [](Planilha& p, int l) { p.escreveNumero(l, 1, 1234567.891, QStringLiteral("#,##0.00")); },
            CelulaLida::Numero, {}, 1234567.891, QStringLiteral("#,##0.00") },
        { "data dia/mês/ano", [](Planilha& p, int l) { p.escreveData(l, 1, QDate(2026, 12, 13)); },
            CelulaLida::Data, QStringLiteral("2026-12-13"), 0, QStringLiteral("dd/mm/yyyy") },
        { "data e hora",
            [](Planilha& p, int l) {
                p.escreveData(l, 1, QDateTime(QDate(2026, 12, 13), QTime(21, 30, 45)));
            },
            CelulaLida::DataHora, QStringLiteral("2026-12-13 21:30:45"), 0,
            QStringLiteral("dd/mm/yyyy hh:mm:ss") },
    };

    auto planilha = nova();
    planilha->adicionaAba(QStringLiteral("Pedidos_xls"));
    int linha = 0;
    for (const auto& caso : casos) {
        planilha->escreveTexto(linha, 0, QString::fromUtf8(caso.descricao));
        caso.escreve(*planilha, linha);
        ++linha;
    }
    // Nothing of these reaches the file.
    planilha->escreveTexto(linha, 1, QString());
    planilha->escreveData(linha, 2, QDate());
    planilha->escreveData(linha, 3, QDateTime());

    const PlanilhaLida lida = salvaELe(*planilha);
    ASSERT_EQ(lida.abas.size(), 1u);
    const auto& aba = lida.abas[0];
    EXPECT_EQ(aba.nome, QStringLiteral("Pedidos_xls"));
    EXPECT_EQ(aba.celulas.size(), 2 * std::size(casos));
    linha = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        EXPECT_EQ(aba.celula(linha, 0).texto, QString::fromUtf8(caso.descricao));
        const CelulaLida celula = aba.celula(linha, 1);
        EXPECT_EQ(celula.tipo, caso.tipo);
        if (caso.tipo == CelulaLida::Numero) {
            EXPECT_DOUBLE_EQ(celula.numero, caso.numero);
        } else {
            EXPECT_EQ(celula.texto, caso.texto);
        }
        if (caso.tipo != CelulaLida::Texto) {
            EXPECT_EQ(celula.formato, caso.formato);
        }
        ++linha;
    }
}

TEST_P(PlanilhaTest, LarguraDeColunaComoOUsuarioVe)
{
    const std::pair<int, double> larguras[] = { { 0, 12 }, { 3, 26 }, { 4, 7 }, { 7, 8.43 }, { 9, 255 } };
    auto planilha = nova();
    planilha->adicionaAba(QStringLiteral("Clientes_xls"));
    for (const auto& [coluna, caracteres] : larguras)
        planilha->larguraColuna(coluna, caracteres);
    planilha->larguraColuna(5, 0);
    planilha->escreveTexto(0, 0, QStringLiteral("ID_Entrada"));

    const auto aba = salvaELe(*planilha).abas.at(0);
    for (const auto& [coluna, caracteres] : larguras) {
        ASSERT_TRUE(aba.larguras.count(coluna)) << coluna;
        // Widths land on whole pixels: within a seventh of a character.
        EXPECT_NEAR(aba.larguras.at(coluna), caracteres, 1.0 / 7) << coluna;
    }
    EXPECT_EQ(aba.colunasOcultas, std::vector<int> { 5 });
    EXPECT_EQ(aba.larguras.size(), std::size(larguras) + 1);
}

TEST_P(PlanilhaTest, VariasAbasNaOrdemEComSeuConteudo)
{
    auto planilha = nova();
    const QStringList nomes
        = { QStringLiteral("Pedidos_xls"), QStringLiteral("Vazia"), QStringLiteral("Relatório Ação") };
    for (const QString& nome : nomes) {
        planilha->adicionaAba(nome);
        if (nome == QLatin1String("Vazia"))
            continue;
        for (int linha = 0; linha < 3000; ++linha) {
            planilha->escreveTexto(linha, 0, nome + QString::number(linha % 700));
            planilha->escreveNumero(linha, 2, linha * 1.5);
        }
    }

    const PlanilhaLida lida = salvaELe(*planilha);
    ASSERT_EQ(lida.abas.size(), 3u);
    for (int a = 0; a < 3; ++a) {
        const auto& aba = lida.abas[a];
        EXPECT_EQ(aba.nome, nomes[a]);
        if (a == 1) {
            EXPECT_TRUE(aba.celulas.empty());
            continue;
        }
        ASSERT_EQ(aba.celulas.size(), 6000u);
        for (int linha : { 0, 1, 699, 700, 2999 }) {
            EXPECT_EQ(aba.celula(linha, 0).texto, nomes[a] + QString::number(linha % 700));
            EXPECT_EQ(aba.celula(linha, 2).tipo, CelulaLida::Numero);
            EXPECT_DOUBLE_EQ(aba.celula(linha, 2).numero, linha * 1.5);
        }
    }
}

TEST_P(PlanilhaTest, UltimaEscritaDaCelulaVale)
{
    auto planilha = nova();
    planilha->adicionaAba(QStringLiteral("Aba"));
    planilha->escreveTexto(0, 0, QStringLiteral("primeiro"));
    planilha->escreveNumero(0, 0, 7);
    planilha->escreveNumero(1, 1, 8);
    planilha->escreveTexto(1, 1, QStringLiteral("segundo"));
    planilha->escreveTexto(2, 2, QStringLiteral("apagado"));
    planilha->escreveTexto(2, 2, QString());
    planilha->escreveData(3, 3, QDate(2026, 1, 2));
    planilha->escreveData(3, 3, QDate());

    const auto aba = salvaELe(*planilha).abas.at(0);
    ASSERT_EQ(aba.celulas.size(), 2u);
    EXPECT_EQ(aba.celula(0, 0).tipo, CelulaLida::Numero);
    EXPECT_EQ(aba.celula(0, 0).numero, 7);
    EXPECT_EQ(aba.celula(1, 1).texto, QStringLiteral("segundo"));
}

TEST_P(PlanilhaTest, NomesDeAbaInvalidosRecusados)
{
    auto planilha = nova();
    planilha->adicionaAba(QStringLiteral("Pedidos_xls"));
    const QString invalidos[] = { QString(), QString(32, u'a'), QStringLiteral("a/b"), QStringLiteral("a\\b"),
        QStringLiteral("a:b"), QStringLiteral("a?"), QStringLiteral("a*"), QStringLiteral("[a]"),
        QStringLiteral("'a"), QStringLiteral("a'"), QStringLiteral("PEDIDOS_XLS") };
    for (const QString& nome : invalidos)
        EXPECT_THROW(planilha->adicionaAba(nome), rot::Error) << nome.toStdString();
    EXPECT_NO_THROW(planilha->adicionaAba(QString(31, u'a')));
    EXPECT_EQ(planilha->quantidadeAbas(), 2);
}

TEST_P(PlanilhaTest, SemAbaNaoHaOndeEscreverNemOQueSalvar)
{
    auto planilha = nova();
    EXPECT_THROW(planilha->escreveTexto(0, 0, QStringLiteral("x")), rot::Error);
    EXPECT_THROW(planilha->salva(caminho(QStringLiteral("vazia"))), rot::Error);
    EXPECT_TRUE(arquivosNaPasta().isEmpty());
}

TEST_P(PlanilhaTest, ValoresQueOArquivoNaoGuardaRecusados)
{
    auto planilha = nova();
    planilha->adicionaAba(QStringLiteral("Aba"));
    EXPECT_THROW(planilha->escreveNumero(0, 0, std::nan("")), rot::Error);
    EXPECT_THROW(planilha->escreveNumero(0, 0, HUGE_VAL), rot::Error);
    EXPECT_THROW(
        planilha->escreveTexto(0, 0, QString(Planilha::MaximoCaracteresTexto + 1, u'x')), rot::Error);
    EXPECT_THROW(planilha->escreveData(0, 0, QDate(1899, 1, 1)), rot::Error);
    EXPECT_THROW(planilha->escreveTexto(-1, 0, QStringLiteral("x")), rot::Error);
    EXPECT_THROW(planilha->larguraColuna(0, 256), rot::Error);
    EXPECT_THROW(planilha->larguraColuna(0, -1), rot::Error);
}

TEST_P(PlanilhaTest, SalvarSubstituiArquivoExistenteSemDeixarTemporario)
{
    QFile antigo(caminho(QStringLiteral("relatorio")));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("conteúdo antigo");
    antigo.close();

    auto planilha = nova();
    planilha->adicionaAba(QStringLiteral("Aba"));
    planilha->escreveTexto(0, 0, QStringLiteral("novo"));
    const auto lida = salvaELe(*planilha, QStringLiteral("relatorio"));
    EXPECT_EQ(lida.abas.at(0).celula(0, 0).texto, QStringLiteral("novo"));
    EXPECT_EQ(arquivosNaPasta(), QStringList { QFileInfo(caminho(QStringLiteral("relatorio"))).fileName() });
}

TEST_P(PlanilhaTest, FalhaAoSalvarNaoDeixaArquivo)
{
    auto planilha = nova();
    planilha->adicionaAba(QStringLiteral("Aba"));
    planilha->escreveTexto(0, 0, QStringLiteral("x"));

    EXPECT_THROW(
        planilha->salva(pasta.filePath(QStringLiteral("nao/existe.") + QLatin1String(GetParam().extensao))),
        rot::Error);

    // A folder in the way: the rename at the end fails after the whole file was written.
    const QString ocupado = caminho(QStringLiteral("ocupado"));
    ASSERT_TRUE(QDir().mkdir(ocupado));
    try {
        planilha->salva(ocupado);
        ADD_FAILURE() << "salvar sobre uma pasta deveria falhar";
    } catch (const rot::Error& erro) {
        EXPECT_TRUE(erro.message().contains(ocupado)) << erro.message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(ocupado).isDir());
    EXPECT_TRUE(arquivosNaPasta().isEmpty()) << arquivosNaPasta().join(u' ').toStdString();
}

// A real spreadsheet program opens the file, when one is installed.
TEST_P(PlanilhaTest, ProgramaDePlanilhaAbreOArquivo)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice não instalado";
    auto planilha = nova();
    planilha->adicionaAba(QStringLiteral("Pedidos_xls"));
    planilha->escreveTexto(0, 0, QStringLiteral("Ação"));
    planilha->escreveNumero(0, 1, 2.5);
    planilha->escreveData(0, 2, QDate(2026, 12, 13));
    planilha->salva(caminho(QStringLiteral("lo")));

    QProcess conversao;
    conversao.setWorkingDirectory(pasta.path());
    // A profile of its own, so that parallel runs do not hand the job to each other.
    const QString perfil = QUrl::fromLocalFile(pasta.filePath(QStringLiteral("perfil"))).toString();
    conversao.start(soffice,
        { QStringLiteral("-env:UserInstallation=") + perfil, QStringLiteral("--headless"),
            QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
            QStringLiteral("--outdir"), pasta.path(), caminho(QStringLiteral("lo")) });
    ASSERT_TRUE(conversao.waitForFinished(120000));
    QFile csv(pasta.filePath(QStringLiteral("lo.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString linha = QString::fromUtf8(csv.readAll()).trimmed();
    EXPECT_TRUE(linha.startsWith(QStringLiteral("Ação,2.5,"))) << linha.toStdString();
    // Shown as a date (in the program's locale), not as its serial number.
    EXPECT_FALSE(linha.endsWith(QStringLiteral("46369"))) << linha.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formatos, PlanilhaTest,
    ::testing::Values(Formato { "xls", &teste::leXls }, Formato { "xlsx", &teste::leXlsx }),
    [](const auto& info) { return std::string(info.param.extensao); });

struct CasoExtensao {
    const char* nome;
    bool legado;
};

TEST(FabricaPlanilha, EscolhePeloFinalDoNome)
{
    const CasoExtensao casos[] = { { "a.xls", true }, { "a.XLS", true }, { "pasta.x/a.Xls", true },
        { "a.xlsx", false }, { "a.XLSX", false } };
    for (const auto& caso : casos) {
        const auto planilha = rot::criaPlanilhaPorExtensao(QString::fromUtf8(caso.nome));
        EXPECT_EQ(dynamic_cast<rot::PlanilhaXls*>(planilha.get()) != nullptr, caso.legado) << caso.nome;
        EXPECT_EQ(dynamic_cast<rot::PlanilhaXlsx*>(planilha.get()) != nullptr, !caso.legado) << caso.nome;
    }
}

TEST(FabricaPlanilha, OutraExtensaoRecusada)
{
    for (const char* nome : { "a.csv", "a", "a.xls.bak", "a.xlsm", "xls" }) {
        try {
            rot::criaPlanilhaPorExtensao(QString::fromUtf8(nome));
            ADD_FAILURE() << nome;
        } catch (const rot::Error& erro) {
            EXPECT_EQ(erro.message(), QStringLiteral("Extensão de arquivo não suportada!")) << nome;
        }
    }
}

} // namespace
