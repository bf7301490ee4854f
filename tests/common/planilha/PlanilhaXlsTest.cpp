// What only the legacy format has: its own container and string table, its row and
// column limits, and files large enough to need every part of the allocation table.
#include "common/planilha/PlanilhaXls.h"
#include "common/Error.h"
#include "common/planilha/PlanilhaXlsx.h"
#include "support/planilha/LeituraPlanilha.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <freexl.h>
#include <gtest/gtest.h>

namespace
{

class PlanilhaXlsTest : public ::testing::Test
{
protected:
    QString caminho(const char* nome) const { return pasta.filePath(QString::fromUtf8(nome)); }
    QTemporaryDir pasta;
};

// Strings of many lengths, one- and two-byte, so that the table spills into CONTINUE
// records with strings cut at the record boundary in both forms.
TEST_F(PlanilhaXlsTest, TabelaDeStringsGrandeContinuaEmOutrosRegistros)
{
    QStringList textos;
    QRandomGenerator aleatorio(2026);
    for (int i = 0; i < 4000; ++i) {
        QString texto = QStringLiteral("%1 Ação São Paulo ç").arg(i);
        if (i % 3 == 0)
            texto += QStringLiteral(" € “largo”");
        texto += QString(static_cast<int>(aleatorio.bounded(120)), i % 2 ? u'x' : u'ŵ');
        textos.append(texto);
    }
    // Long enough to be cut, short enough to span two records at most (FreeXL reads no more).
    textos.append(QString(4000, u'€'));
    textos.append(QString(8000, u'a'));

    rot::PlanilhaXls planilha;
    planilha.adicionaAba(QStringLiteral("Strings"));
    for (int i = 0; i < textos.size(); ++i) {
        planilha.escreveTexto(i, 0, textos[i]);
        planilha.escreveTexto(i, 1, textos[i / 2]); // repeated references share entries
    }
    planilha.salva(caminho("strings.xls"));

    const auto estrutura = teste::leEstruturaXls(caminho("strings.xls"));
    EXPECT_GT(estrutura.registrosContinueAposSst, 40);
    EXPECT_EQ(estrutura.strings, std::vector<QString>(textos.begin(), textos.end()));
    const auto aba = teste::leXls(caminho("strings.xls")).abas.at(0);
    ASSERT_EQ(aba.celulas.size(), 2u * textos.size());
    for (int i = 0; i < textos.size(); ++i) {
        ASSERT_EQ(aba.celula(i, 0).texto, textos[i]) << "linha " << i;
        ASSERT_EQ(aba.celula(i, 1).texto, textos[i / 2]) << "linha " << i;
    }
}

// Texts of the full cell length run over several CONTINUE records each.
TEST_F(PlanilhaXlsTest, TextoDeTamanhoMaximoAtravessaVariosRegistros)
{
    const std::vector<QString> textos
        = { QStringLiteral("antes"), QString(rot::Planilha::MaximoCaracteresTexto, u'a'),
              QString(20000, u'€') + QStringLiteral("fim"), QStringLiteral("depois") };
    rot::PlanilhaXls planilha;
    planilha.adicionaAba(QStringLiteral("Longos"));
    for (std::size_t i = 0; i < textos.size(); ++i)
        planilha.escreveTexto(static_cast<int>(i), 0, textos[i]);
    planilha.salva(caminho("longos.xls"));

    const auto estrutura = teste::leEstruturaXls(caminho("longos.xls"));
    EXPECT_GE(estrutura.registrosContinueAposSst, 8);
    EXPECT_EQ(estrutura.strings, textos);
}

// Over 109 allocation-table sectors (about 7 MB) the table's index continues in DIFAT
// sectors outside the header.
TEST_F(PlanilhaXlsTest, ArquivoGrandeUsaSetoresDifat)
{
    constexpr int linhas = 65536;
    constexpr int colunas = 6;
    rot::PlanilhaXls planilha;
    planilha.adicionaAba(QStringLiteral("Grande"));
    for (int l = 0; l < linhas; ++l)
        for (int c = 0; c < colunas; ++c)
            planilha.escreveNumero(l, c, l * 10.0 + c + 0.25);
    planilha.escreveTexto(linhas - 1, colunas, QStringLiteral("última"));
    planilha.salva(caminho("grande.xls"));

    const auto estrutura = teste::leEstruturaXls(caminho("grande.xls"));
    EXPECT_GT(estrutura.setoresFat, 109u);
    EXPECT_GT(estrutura.setoresDifat, 0u);
    EXPECT_EQ(estrutura.abasComPosicaoCorreta, 1);

    const auto aba = teste::leXls(caminho("grande.xls")).abas.at(0);
    EXPECT_EQ(aba.celulas.size(), static_cast<std::size_t>(linhas * colunas + 1));
    for (int l : { 0, 31, 32, 4095, 40000, linhas - 1 })
        for (int c = 0; c < colunas; ++c)
            ASSERT_DOUBLE_EQ(aba.celula(l, c).numero, l * 10.0 + c + 0.25) << l << "," << c;
    EXPECT_EQ(aba.celula(linhas - 1, colunas).texto, QStringLiteral("última"));
}

TEST_F(PlanilhaXlsTest, CabecalhoDoLivroComoOsLeitoresEsperam)
{
    rot::PlanilhaXls planilha;
    planilha.adicionaAba(QStringLiteral("Pedidos_xls"));
    planilha.escreveTexto(0, 0, QStringLiteral("Documento"));
    planilha.adicionaAba(QStringLiteral("Clientes_xls"));
    planilha.escreveTexto(0, 0, QStringLiteral("ID_Entrada"));
    planilha.salva(caminho("livro.xls"));

    const void* handle = nullptr;
    ASSERT_EQ(freexl_open(QFile::encodeName(caminho("livro.xls")).constData(), &handle), FREEXL_OK);
    unsigned int valor = 0;
    ASSERT_EQ(freexl_get_info(handle, FREEXL_BIFF_VERSION, &valor), FREEXL_OK);
    EXPECT_EQ(valor, static_cast<unsigned>(FREEXL_BIFF_VER_8));
    ASSERT_EQ(freexl_get_info(handle, FREEXL_BIFF_CODEPAGE, &valor), FREEXL_OK);
    EXPECT_EQ(valor, static_cast<unsigned>(FREEXL_BIFF_UTF16LE));
    ASSERT_EQ(freexl_get_info(handle, FREEXL_BIFF_DATEMODE, &valor), FREEXL_OK);
    EXPECT_EQ(valor, static_cast<unsigned>(FREEXL_BIFF_DATEMODE_1900));
    ASSERT_EQ(freexl_get_info(handle, FREEXL_BIFF_STRING_COUNT, &valor), FREEXL_OK);
    EXPECT_EQ(valor, 2u);
    freexl_close(handle);

    const auto estrutura = teste::leEstruturaXls(caminho("livro.xls"));
    EXPECT_EQ(estrutura.abasComPosicaoCorreta, 2);
    // A short stream still lives in regular sectors.
    EXPECT_GE(estrutura.tamanhoWorkbook, 4096u);
}

TEST_F(PlanilhaXlsTest, LimitesDeLinhaEColunaDoFormato)
{
    rot::PlanilhaXls legado;
    legado.adicionaAba(QStringLiteral("Aba"));
    EXPECT_NO_THROW(legado.escreveNumero(65535, 255, 1));
    EXPECT_THROW(legado.escreveNumero(65536, 0, 1), rot::Error);
    EXPECT_THROW(legado.escreveNumero(0, 256, 1), rot::Error);
    EXPECT_THROW(legado.larguraColuna(256, 10), rot::Error);

    rot::PlanilhaXlsx atual;
    atual.adicionaAba(QStringLiteral("Aba"));
    EXPECT_NO_THROW(atual.escreveNumero(65536, 256, 1));
    EXPECT_THROW(atual.escreveNumero(1048576, 0, 1), rot::Error);
}

} // namespace
