// A console list in memory: formats, ticks, colours, per-column filters and the
// selection walks, without a window or a database.
#include "common/ModeloGrade.h"
#include "common/Error.h"
#include "common/InteracaoRoteirizada.h"
#include "console/ColunasConsole.h"
#include "console/FiltroGrade.h"
#include "console/MarcacaoGrade.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QDate>
#include <QItemSelectionModel>
#include <QLocale>

using namespace rot;
using rot::test::DatabaseTest;

namespace
{

const QStringList campos { "SELECIONADO", "SEQUENCIAL_PEDIDO", "SITUACAO", "RAZAO_SOCIAL", "DATA_EMISSAO",
    "TOTAL_PESO", "TOTAL_QTDE" };

QVariant dec(const char* texto)
{
    return QVariant::fromValue(Decimal::deTexto(QString::fromLatin1(texto)));
}

QVector<QVariant> linha(
    qlonglong pedido, const char* situacao, const QString& razao, QVariant peso = 10.0, QVariant qtde = 1.0)
{
    return { 0, pedido, QString::fromLatin1(situacao), razao, QDate(2026, 3, 5), peso, qtde };
}

// A pending grid with four orders; 201 and 202 are filtered out by "10" in "Pedido".
class ListaEmMemoria : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modelo.carrega(campos,
            { linha(101, "L", QStringLiteral("Mercearia São José")),
                linha(201, "C", QStringLiteral("Padaria Pão Quente")),
                linha(102, "R", QStringLiteral("Açougue Boi Gordo")),
                linha(202, "L", QStringLiteral("Sacolão Central")) });
        modelo.setSituacoesDestacadas({ QStringLiteral("C") });
    }
    int coluna(const char* campo) const { return modelo.coluna(QString::fromLatin1(campo)); }
    QList<qlonglong> marcados() const
    {
        QList<qlonglong> out;
        for (const QVariant& v : modelo.valoresMarcados(QStringLiteral("SEQUENCIAL_PEDIDO")))
            out << v.toLongLong();
        return out;
    }
    void filtraPedido(const QString& texto) { filtro.setFiltroColuna(coluna("SEQUENCIAL_PEDIDO"), texto); }

    ModeloGrade modelo { colunasPendentes(), QLocale(QLocale::Portuguese, QLocale::Brazil) };
    FiltroGrade filtro { &modelo };
};

} // namespace

TEST(FormatoNumero, SeparadoresBrasileirosEArredondamentoParaLonge)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    struct Caso {
        const char* valor;
        int casas;
        const char* esperado;
    } casos[] = {
        { "1234.5", 2, "1.234,50" },
        { "1234567.891", 2, "1.234.567,89" },
        { "0.005", 2, "0,01" },
        { "-0.001", 2, "0,00" },
        { "1234.5", 0, "1.235" },
        { "2.5", 0, "3" },
        { "999.4", 0, "999" },
        { "0", 0, "0" },
        { "1.005", 2, "1,01" },
        { "-1234.565", 2, "-1.234,57" },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(formataNumero(Decimal::deTexto(QString::fromLatin1(c.valor)), c.casas, br),
            QString::fromLatin1(c.esperado))
            << c.valor;
}

TEST_F(ListaEmMemoria, MostraOsValoresNosFormatosDaGrade)
{
    modelo.carrega(campos,
        { linha(101, "L", QStringLiteral("X"), 1234.5, 1234.5),
            linha(102, "L", QStringLiteral("Y"), QVariant(), qlonglong(3)) });
    const auto texto
        = [&](int l, const char* campo) { return modelo.data(modelo.index(l, coluna(campo))).toString(); };
    EXPECT_EQ(texto(0, "TOTAL_PESO"), "1.234,50");
    EXPECT_EQ(texto(0, "TOTAL_QTDE"), "1.235");
    EXPECT_EQ(texto(0, "DATA_EMISSAO"), "05/03/2026");
    EXPECT_EQ(texto(0, "SEQUENCIAL_PEDIDO"), "101");
    EXPECT_EQ(texto(1, "TOTAL_PESO"), "");
    EXPECT_EQ(texto(1, "TOTAL_QTDE"), "3");
    // the grid export reads the same formats from the header
    EXPECT_EQ(modelo.headerData(coluna("TOTAL_PESO"), Qt::Horizontal, Qt::UserRole + 0x200).toString(),
        "##,##0.00");
    EXPECT_EQ(
        modelo.headerData(coluna("TOTAL_QTDE"), Qt::Horizontal, Qt::UserRole + 0x200).toString(), "##,##0");
    // the raw value stays available for sorting and the export
    EXPECT_DOUBLE_EQ(modelo.data(modelo.index(0, coluna("TOTAL_PESO")), Qt::EditRole).toDouble(), 1234.5);
}

TEST_F(ListaEmMemoria, MarcaFicaNaMemoriaEZeraAoRecarregar)
{
    const int c = modelo.colunaMarcacao();
    ASSERT_EQ(c, 0);
    EXPECT_TRUE(modelo.flags(modelo.index(0, c)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(modelo.flags(modelo.index(0, 1)).testFlag(Qt::ItemIsUserCheckable));

    EXPECT_TRUE(modelo.setData(modelo.index(2, c), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(modelo.setData(modelo.index(0, c), 1, Qt::EditRole));
    EXPECT_FALSE(modelo.setData(modelo.index(1, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(modelo.data(modelo.index(2, c), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(modelo.valor(2, QStringLiteral("selecionado")).toInt(), 1);
    EXPECT_EQ(marcados(), (QList<qlonglong> { 101, 102 })); // the list's order

    // a reopened list starts unticked, whatever its rows carry
    QVector<QVariant> jaMarcada = linha(101, "L", QStringLiteral("X"));
    jaMarcada[0] = 1;
    modelo.carrega(campos, { jaMarcada });
    EXPECT_TRUE(marcados().isEmpty());
}

TEST_F(ListaEmMemoria, PintaDeVermelhoAsSituacoesDaGradeEAlternaAsLinhasExibidas)
{
    const auto cor
        = [&](int l) { return modelo.data(modelo.index(l, 1), Qt::ForegroundRole).value<QColor>(); };
    // pending grid: cancelled in red, rejected in black
    EXPECT_EQ(cor(0), QColor(Qt::black));
    EXPECT_EQ(cor(1), QColor(Qt::red));
    EXPECT_EQ(cor(2), QColor(Qt::black));
    // sent grid: cancelled and rejected in red
    modelo.setSituacoesDestacadas({ QStringLiteral("C"), QStringLiteral("R") });
    EXPECT_EQ(cor(2), QColor(Qt::red));
    EXPECT_EQ(cor(3), QColor(Qt::black));
    // the proxy answers the same foreground
    EXPECT_EQ(filtro.data(filtro.index(1, 3), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    // even rows follow what is shown, not the list's positions
    filtraPedido(QStringLiteral("20"));
    ASSERT_EQ(filtro.rowCount(), 2);
    EXPECT_EQ(filtro.data(filtro.index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(filtro.data(filtro.index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(0xF1, 0xF0, 0xED));
}

// Each red grid says what its red means, for the legend under it.
TEST_F(ListaEmMemoria, LegendaDizOQueOVermelhoQuerDizer)
{
    EXPECT_EQ(modelo.legendaDestaque(), QStringLiteral("Em vermelho: pedido cancelado."));
    modelo.setSituacoesDestacadas({ QStringLiteral("C"), QStringLiteral("R") });
    EXPECT_EQ(modelo.legendaDestaque(), QStringLiteral("Em vermelho: pedido cancelado ou reprovado."));
    modelo.setSituacoesDestacadas({});
    EXPECT_EQ(modelo.legendaDestaque(), QString());
}

// A text cut to a planner's width shows its cut: "…" where the kept text leaves the whole.
TEST(MarcaCorte, ReticenciasOndeOTextoFoiCortado)
{
    struct Caso {
        const char* cortado;
        const char* inteiro;
        const char* exibido;
    };
    const Caso casos[] = {
        { "Mercearia e Padaria Sao Jose d", "Mercearia e Padaria Sao Jose de Campinas Ltda",
            "Mercearia e Padaria Sao Jose d…" },
        // a street cut before its kept number
        { "Avenida Marechal Floriano Peixoto Sul Lon,1234",
            "Avenida Marechal Floriano Peixoto Sul Longa Demais,1234",
            "Avenida Marechal Floriano Peixoto Sul Lon…,1234" },
        { "Padaria Pao Quente", "Padaria Pao Quente", "Padaria Pao Quente" },
        { "Campinas", "", "Campinas" },
        { "", "Sem nada", "…" },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(marcaCorte(QString::fromUtf8(c.cortado), QString::fromUtf8(c.inteiro)),
            QString::fromUtf8(c.exibido))
            << c.inteiro;
}

// The initial load's customers: the file's texts, their cut marked, the whole in the tooltip.
TEST(GradeCargaClientes, TextoCortadoTerminaEmReticenciasEDicaTrazOInteiro)
{
    ModeloGrade m(colunasCargaClientes(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    m.carrega({ "CODIGO_CLIENTE", "RAZAO_SOCIAL", "RAZAO_SOCIAL_INTEIRA", "ENDERECO", "ENDERECO_INTEIRO",
                  "MUNICIPIO", "MUNICIPIO_INTEIRO" },
        { { 10, "Distribuidora de Bebidas Vale d", "Distribuidora de Bebidas Vale do Sol Ltda", "Rua A,1",
              "Rua A,1", "Campinas", "Campinas" },
            { 11, "Bar do Ze", "Bar do Ze", "Rua B,2", "Rua B,2", "Sao Jose dos Campos do Interio",
                "Sao Jose dos Campos do Interior Paulista" } });
    const auto celula = [&](int l, const char* campo, int papel) {
        return m.data(m.index(l, m.coluna(QString::fromLatin1(campo))), papel).toString();
    };
    EXPECT_EQ(celula(0, "RAZAO_SOCIAL", Qt::DisplayRole), "Distribuidora de Bebidas Vale d…");
    EXPECT_EQ(celula(0, "RAZAO_SOCIAL", Qt::ToolTipRole), "Distribuidora de Bebidas Vale do Sol Ltda");
    EXPECT_EQ(celula(1, "RAZAO_SOCIAL", Qt::DisplayRole), "Bar do Ze");
    EXPECT_EQ(celula(1, "RAZAO_SOCIAL", Qt::ToolTipRole), "");
    EXPECT_EQ(celula(1, "MUNICIPIO", Qt::DisplayRole), "Sao Jose dos Campos do Interio…");
    EXPECT_EQ(celula(1, "MUNICIPIO", Qt::ToolTipRole), "Sao Jose dos Campos do Interior Paulista");
    EXPECT_EQ(celula(0, "ENDERECO", Qt::DisplayRole), "Rua A,1");
}

// "Arquivo" shows the file's name; the tooltip gives the stored path, folder included.
TEST(GradeEnviados, ArquivoMostraONomeEADicaOCaminho)
{
    ModeloGrade m(colunasEnviados(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    m.carrega({ "SEQUENCIAL_PEDIDO", "SITUACAO", "NOME_ARQUIVO" },
        { { 301, "L", "/srv/exporta/empresa1/REMESSA_PEDIDO_20261218_101500.txt" },
            { 302, "C", "C:\\Roteirizador\\Saida\\Pedidos_20261218.xls" }, { 303, "L", "API" },
            { 304, "L", QVariant() } });
    m.setSituacoesDestacadas({ QStringLiteral("C"), QStringLiteral("R") });
    const int arquivo = m.coluna(QStringLiteral("NOME_ARQUIVO"));
    const auto celula = [&](int l, int papel) { return m.data(m.index(l, arquivo), papel).toString(); };
    EXPECT_EQ(celula(0, Qt::DisplayRole), "REMESSA_PEDIDO_20261218_101500.txt");
    EXPECT_EQ(celula(0, Qt::ToolTipRole), "/srv/exporta/empresa1/REMESSA_PEDIDO_20261218_101500.txt");
    // a path of a Windows station; a red row says why after the path
    EXPECT_EQ(celula(1, Qt::DisplayRole), "Pedidos_20261218.xls");
    EXPECT_EQ(celula(1, Qt::ToolTipRole), "C:\\Roteirizador\\Saida\\Pedidos_20261218.xls\nPedido cancelado.");
    EXPECT_EQ(celula(2, Qt::DisplayRole), "API");
    EXPECT_EQ(celula(2, Qt::ToolTipRole), "");
    EXPECT_EQ(celula(3, Qt::DisplayRole), "");
    // another cell of the red row: the reason only
    EXPECT_EQ(m.data(m.index(1, m.coluna(QStringLiteral("SEQUENCIAL_PEDIDO"))), Qt::ToolTipRole).toString(),
        "Pedido cancelado.");
}

TEST_F(ListaEmMemoria, FiltroPorColunaIgnoraCaixaEAcentosESomaAsColunas)
{
    const int razao = coluna("RAZAO_SOCIAL");
    filtro.setFiltroColuna(razao, QStringLiteral("sao jose"));
    EXPECT_EQ(filtro.linhasExibidas(), (QList<int> { 0 }));
    filtro.setFiltroColuna(razao, QStringLiteral("ACOUGUE"));
    EXPECT_EQ(filtro.linhasExibidas(), (QList<int> { 2 }));
    filtro.setFiltroColuna(razao, QStringLiteral("a"));
    filtraPedido(QStringLiteral("20"));
    EXPECT_EQ(filtro.linhasExibidas(), (QList<int> { 1, 3 }));
    // numbers and dates filter by the text the grid shows
    filtro.limpaFiltros();
    filtro.setFiltroColuna(coluna("TOTAL_PESO"), QStringLiteral("10,00"));
    EXPECT_EQ(filtro.rowCount(), 4);
    filtro.setFiltroColuna(coluna("DATA_EMISSAO"), QStringLiteral("06/03"));
    EXPECT_EQ(filtro.rowCount(), 0);
}

TEST_F(ListaEmMemoria, OrdenaPeloValorENaoPeloTexto)
{
    modelo.carrega(campos,
        { linha(101, "L", QStringLiteral("B"), 9.5), linha(102, "L", QStringLiteral("A"), qlonglong(10)),
            linha(103, "L", QStringLiteral("C"), QVariant()) });
    filtro.sort(coluna("TOTAL_PESO"), Qt::AscendingOrder);
    EXPECT_EQ(filtro.linhasExibidas(), (QList<int> { 2, 0, 1 }));
}

TEST_F(ListaEmMemoria, OrdenaDecimaisEInteirosDaMesmaColunaPeloValorExato)
{
    // Through doubles the first three would all read 10 and keep the list's order.
    modelo.carrega(campos,
        { linha(101, "L", "A", dec("10.000000000000000001")), linha(102, "L", "B", qlonglong(10)),
            linha(103, "L", "C", dec("9.99999999999999999")), linha(104, "L", "D", QVariant()),
            linha(105, "L", "E", dec("-0.5")), linha(106, "L", "F", dec("12345678901234.567")),
            linha(107, "L", "G", qlonglong(12345678901234)) });
    filtro.sort(coluna("TOTAL_PESO"), Qt::AscendingOrder);
    EXPECT_EQ(filtro.linhasExibidas(), (QList<int> { 3, 4, 2, 1, 0, 6, 5 }));
    filtro.sort(coluna("TOTAL_PESO"), Qt::DescendingOrder);
    EXPECT_EQ(filtro.linhasExibidas(), (QList<int> { 5, 6, 0, 1, 2, 4, 3 }));
    // and the cells show every digit the grid's format keeps
    EXPECT_EQ(modelo.texto(5, coluna("TOTAL_PESO")), "12.345.678.901.234,57");
    EXPECT_EQ(modelo.texto(0, coluna("TOTAL_PESO")), "10,00");
}

TEST_F(ListaEmMemoria, SelecaoDasGradesDePedidosSoTocaNasLinhasExibidas)
{
    modelo.defineMarca(1, true); // 201, about to be hidden
    filtraPedido(QStringLiteral("10"));

    marcaExibidas(filtro, ModoMarcacao::Marca);
    EXPECT_EQ(marcados(), (QList<qlonglong> { 101, 201, 102 }));
    marcaExibidas(filtro, ModoMarcacao::Inverte);
    EXPECT_EQ(marcados(), (QList<qlonglong> { 201 }));
    marcaExibidas(filtro, ModoMarcacao::Inverte);
    marcaExibidas(filtro, ModoMarcacao::Desmarca);
    EXPECT_EQ(marcados(), (QList<qlonglong> { 201 }));

    // with the filter gone every row is touched
    filtro.limpaFiltros();
    marcaExibidas(filtro, ModoMarcacao::Desmarca);
    EXPECT_TRUE(marcados().isEmpty());
}

TEST_F(ListaEmMemoria, InverterComAGradeOrdenadaPelaMarcaInverteCadaLinhaUmaVez)
{
    modelo.defineMarca(0, true);
    modelo.defineMarca(3, true);
    filtro.sort(modelo.colunaMarcacao(), Qt::DescendingOrder);
    marcaExibidas(filtro, ModoMarcacao::Inverte);
    EXPECT_EQ(marcados(), (QList<qlonglong> { 201, 102 }));
}

namespace
{
// The progress panel as the user sees it: shown or hidden, its text, the bar's length
// and how far it has got.
class PainelProgresso : public InteracaoRoteirizada
{
public:
    void progressoInicia(int maximo, const QString& texto) override
    {
        InteracaoRoteirizada::progressoInicia(maximo, texto);
        maximo_ = maximo;
        valor_ = 0;
        texto_ = texto;
    }
    void progressoAvanca(int posicao, const QString& texto = {}) override
    {
        InteracaoRoteirizada::progressoAvanca(posicao, texto);
        valor_ = posicao;
        if (!texto.isNull())
            texto_ = texto;
    }
    int maximo_ = -1;
    int valor_ = -1;
    QString texto_;
};
} // namespace

TEST_F(ListaEmMemoria, MarcaRegistrosEnchePainelComOsRegistrosPercorridosEEscondeNoFim)
{
    struct Caso {
        ModoMarcacao modo;
        const char* filtro;
        const char* texto;
        QList<qlonglong> esperado;
    } casos[] = {
        { ModoMarcacao::Marca, "10", "Selecionando registros...", { 101, 201, 102 } },
        { ModoMarcacao::Inverte, "10", "Invertendo seleção de registros...", { 201 } },
        { ModoMarcacao::Marca, "102", "Selecionando registros...", { 201, 102 } }, // a single row shown
        { ModoMarcacao::Desmarca, "", "Desmarcando registros...", {} },
    };
    modelo.defineMarca(1, true); // 201, hidden by the first filters
    for (const Caso& c : casos) {
        filtraPedido(QString::fromLatin1(c.filtro));
        const int exibidas = filtro.rowCount();
        PainelProgresso painel;
        MarcaRegistros(filtro, c.modo, painel);
        EXPECT_EQ(marcados(), c.esperado) << c.texto;
        EXPECT_EQ(painel.texto_, QString::fromUtf8(c.texto));
        EXPECT_EQ(painel.maximo_, exibidas) << c.texto; // the count is the rows walked
        EXPECT_EQ(painel.valor_, painel.maximo_) << c.texto; // and the bar ends full
        EXPECT_FALSE(painel.progressoVisivel()) << c.texto;
        EXPECT_GE(painel.eventosProcessados(), exibidas); // the window repaints as it goes
        EXPECT_TRUE(painel.mensagens().isEmpty());
    }
}

TEST_F(ListaEmMemoria, SelecaoDeixaALinhaAtualOndeEstava)
{
    // 101 ticked sorts first, 102 second; 201 and 202 (ticked) hidden by the filter. The
    // current row is 102's, the second shown line; a walk changes ticks, not the user's place, even
    // with the grid sorted by the very column it changes.
    modelo.defineMarca(0, true);
    modelo.defineMarca(3, true);
    filtraPedido(QStringLiteral("10"));
    filtro.sort(modelo.colunaMarcacao(), Qt::DescendingOrder);
    QItemSelectionModel selecao(&filtro);
    const int linha102 = 2;
    selecao.setCurrentIndex(
        filtro.mapFromSource(modelo.index(linha102, 1)), QItemSelectionModel::ClearAndSelect);
    const int linhaExibida = selecao.currentIndex().row();
    ASSERT_EQ(filtro.linhaFonte(linhaExibida), linha102);

    const auto confere = [&](const char* passo) {
        EXPECT_EQ(selecao.currentIndex().row(), linhaExibida) << passo;
        EXPECT_EQ(filtro.mapToSource(selecao.currentIndex()).row(), linha102) << passo;
    };
    marcaExibidas(filtro, ModoMarcacao::Inverte);
    EXPECT_EQ(marcados(), (QList<qlonglong> { 102, 202 })); // the hidden 202 keeps its tick
    confere("inverte");
    marcaExibidas(filtro, ModoMarcacao::Marca);
    confere("marca");
    PainelProgresso painel;
    MarcaRegistros(filtro, ModoMarcacao::Desmarca, painel);
    EXPECT_EQ(marcados(), (QList<qlonglong> { 202 }));
    confere("desmarca com progresso");
}

TEST_F(ListaEmMemoria, MarcaRegistrosInterrompidoPorErroRelataEMantemOQueJaMarcou)
{
    // A seam whose repaint fails on the second row.
    class Falha : public InteracaoRoteirizada
    {
    public:
        void processaEventos() override
        {
            InteracaoRoteirizada::processaEventos();
            if (eventosProcessados() == 2)
                throw Error(QStringLiteral("janela indisponível"));
        }
    } interacao;
    MarcaRegistros(filtro, ModoMarcacao::Marca, interacao);
    EXPECT_EQ(marcados(), (QList<qlonglong> { 101, 201 }));
    EXPECT_FALSE(interacao.progressoVisivel());
    ASSERT_EQ(interacao.mensagens().size(), 1);
    EXPECT_EQ(interacao.mensagens()[0].tipo, TipoMensagem::Erro);
    EXPECT_EQ(interacao.mensagens()[0].texto, "Ocorreu o seguinte erro: janela indisponível");
}

// A grid over a query's rows reads them from the Result: the query's own SELECIONADO
// never ticks a row, a sort after a reload follows the new rows, and a value the grid
// cannot read (a numeric NaN) leaves its cell empty instead of failing the paint.
TEST_F(DatabaseTest, GradeSobreResultadoLeAsLinhasDaConsulta)
{
    const auto consulta = [&](const char* pesos) {
        return db().exec(
            QStringLiteral("SELECT 1 AS SELECIONADO, p.n AS SEQUENCIAL_PEDIDO, 'L' AS SITUACAO,"
                           " 'Cliente ' || p.n AS RAZAO_SOCIAL, DATE '2026-03-05' AS DATA_EMISSAO,"
                           " p.peso AS TOTAL_PESO, 1 AS TOTAL_QTDE"
                           " FROM unnest(ARRAY[101, 102, 103], CAST(:pesos AS numeric[])) AS p(n, peso)"),
            { { QStringLiteral("pesos"), QString::fromLatin1(pesos) } });
    };
    ModeloGrade modelo { colunasPendentes(), QLocale(QLocale::Portuguese, QLocale::Brazil) };
    FiltroGrade filtro { &modelo };
    const int peso = modelo.coluna(QStringLiteral("TOTAL_PESO"));

    modelo.carrega(consulta("{3.5, 1.25, 2}"));
    ASSERT_EQ(modelo.totalLinhas(), 3);
    EXPECT_TRUE(modelo.linhasMarcadas().isEmpty());
    EXPECT_EQ(modelo.valor(0, QStringLiteral("selecionado")).toInt(), 0);
    EXPECT_EQ(modelo.texto(1, peso), "1,25");
    EXPECT_EQ(modelo.valor(2, QStringLiteral("razao_social")).toString(), "Cliente 103");
    filtro.sort(peso, Qt::AscendingOrder);
    EXPECT_EQ(filtro.linhasExibidas(), (QList<int> { 1, 2, 0 }));

    // ticks sort as they stand now
    modelo.defineMarca(2, true);
    filtro.sort(modelo.colunaMarcacao(), Qt::DescendingOrder);
    EXPECT_EQ(filtro.linhaFonte(0), 2);

    modelo.carrega(consulta("{1, 3, NaN}"));
    EXPECT_TRUE(modelo.linhasMarcadas().isEmpty());
    filtro.sort(peso, Qt::AscendingOrder);
    EXPECT_EQ(filtro.linhasExibidas(), (QList<int> { 2, 0, 1 })); // the unreadable cell sorts as empty
    EXPECT_EQ(modelo.texto(2, peso), "");
    EXPECT_FALSE(modelo.data(modelo.index(2, peso), Qt::EditRole).isValid());
}
