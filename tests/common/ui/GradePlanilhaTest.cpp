// A grid written to both workbook formats and read back by the independent readers.
#include "common/InteracaoRoteirizada.h"
#include "common/ModeloGrade.h"
#include "common/ui/ExportaGridExcel.h"
#include "common/ui/GradeExemplo.h"
#include "support/planilha/LeituraPlanilha.h"

#include <QAbstractTableModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

using teste::CelulaLida;
using teste::GradeExemplo;
using teste::PlanilhaLida;

struct Formato {
    const char* rotulo;
    const char* nome; // the name the user types, extension in any case
    PlanilhaLida (*le)(const QString&);
};

std::ostream& operator<<(std::ostream& os, const Formato& f)
{
    return os << f.rotulo;
}

class GradePlanilhaTest : public ::testing::TestWithParam<Formato>
{
protected:
    // Exports through the chooser and reads the only sheet back.
    teste::AbaLida exporta(const QTableView& grade)
    {
        const QString caminho = pasta.filePath(QString::fromUtf8(GetParam().nome));
        interacao.enfileiraArquivo(caminho);
        rot::ui::ExportaGridExcel(grade, interacao);
        const PlanilhaLida lida = GetParam().le(caminho);
        if (lida.abas.size() != 1)
            throw std::runtime_error("esperada uma aba, lidas " + std::to_string(lida.abas.size()));
        return lida.abas[0];
    }

    QTemporaryDir pasta;
    rot::InteracaoRoteirizada interacao;
};

struct CelulaEsperada {
    CelulaLida::Tipo tipo;
    QString texto; // text, or the date as the readers give it
    double numero;
    QString formato;
};

CelulaEsperada texto(const char* t)
{
    return { CelulaLida::Texto, QString::fromUtf8(t), 0, {} };
}
CelulaEsperada numero(double n, const char* formato = "")
{
    return { CelulaLida::Numero, {}, n, QString::fromUtf8(formato) };
}
CelulaEsperada data(const char* d)
{
    return { CelulaLida::Data, QString::fromUtf8(d), 0, QStringLiteral("dd/mm/yyyy") };
}
CelulaEsperada dataHora(const char* d)
{
    return { CelulaLida::DataHora, QString::fromUtf8(d), 0, QStringLiteral("dd/mm/yyyy hh:mm:ss") };
}
const CelulaEsperada vazia { CelulaLida::Ausente, {}, 0, {} };

TEST_P(GradePlanilhaTest, GradeComoOUsuarioAVe)
{
    GradeExemplo exemplo;
    const teste::AbaLida aba = exporta(exemplo.grade);

    // Visual order (Emissão moved to the second place), the hidden column left out.
    const QStringList titulos = { QStringLiteral("Sel"), QStringLiteral("Emissão"), QStringLiteral("Pedido"),
        QStringLiteral("Razão Social"), QStringLiteral("Cidade"), QStringLiteral("Peso"),
        QStringLiteral("Volumes"), QStringLiteral("Alterado em") };
    for (int c = 0; c < titulos.size(); ++c) {
        EXPECT_EQ(aba.celula(0, c).tipo, CelulaLida::Texto) << c;
        EXPECT_EQ(aba.celula(0, c).texto, titulos[c]) << c;
    }
    EXPECT_EQ(aba.celula(0, int(titulos.size())).tipo, CelulaLida::Ausente);

    // Recife filtered out, heaviest first.
    const std::vector<std::vector<CelulaEsperada>> linhas = {
        { texto("Sim"), data("2024-01-15"), numero(104), texto("Bar do Zé"), texto("Fortaleza"),
            numero(5000, "##,##0.00"), numero(1500, "##,##0"), data("2024-01-15") },
        { texto("Sim"), data("2024-03-05"), numero(101), texto("Padaria São João"), texto("Fortaleza"),
            numero(1234.5, "##,##0.00"), numero(12, "##,##0"), dataHora("2024-03-05 14:30:00") },
        { texto("Não"), data("2023-12-31"), numero(103), texto("Mercearia Irmãos Übel"), texto("Natal"),
            numero(98.25, "##,##0.00"), numero(3, "##,##0"), vazia },
    };
    for (std::size_t l = 0; l < linhas.size(); ++l)
        for (std::size_t c = 0; c < linhas[l].size(); ++c) {
            SCOPED_TRACE(::testing::Message() << "linha " << l + 1 << ", coluna " << c);
            const CelulaEsperada& esperada = linhas[l][c];
            const CelulaLida lida = aba.celula(int(l) + 1, int(c));
            EXPECT_EQ(lida.tipo, esperada.tipo);
            if (esperada.tipo == CelulaLida::Numero) {
                EXPECT_DOUBLE_EQ(lida.numero, esperada.numero);
            } else {
                EXPECT_EQ(lida.texto, esperada.texto);
            }
            if (esperada.tipo != CelulaLida::Texto && esperada.tipo != CelulaLida::Ausente) {
                EXPECT_EQ(lida.formato, esperada.formato);
            }
        }
    EXPECT_EQ(aba.celula(int(linhas.size()) + 1, 2).tipo, CelulaLida::Ausente);

    // Widths follow the grid's: Razão Social (240 px) about four times Pedido (60 px).
    ASSERT_TRUE(aba.larguras.count(2) && aba.larguras.count(3));
    const double pedido = aba.larguras.at(2);
    const double razaoSocial = aba.larguras.at(3);
    EXPECT_GT(razaoSocial, 20);
    EXPECT_LT(razaoSocial, 60);
    EXPECT_NEAR(razaoSocial / pedido, 235.0 / 55.0, 0.5);
    EXPECT_TRUE(aba.colunasOcultas.empty());
}

// Exact decimals of the grid model become number cells (the file stores doubles),
// with the column's display format; the grid's text is not what is written.
TEST_P(GradePlanilhaTest, DecimaisDaGradeViramCelulasNumericas)
{
    using rot::Decimal;
    rot::ModeloGrade modelo({ { .campo = "PESO", .titulo = "Peso", .formato = rot::FormatoColuna::Decimal2 },
                                { .campo = "FATOR", .titulo = "Fator" } },
        QLocale(QLocale::Portuguese, QLocale::Brazil));
    modelo.carrega({ "PESO", "FATOR" },
        { { QVariant::fromValue(Decimal::deTexto("12345678901234.567")),
            QVariant::fromValue(Decimal::deTexto("-0.1")) } });
    QTableView grade;
    grade.setModel(&modelo);
    const teste::AbaLida aba = exporta(grade);
    ASSERT_EQ(aba.celula(1, 0).tipo, CelulaLida::Numero);
    // a double cell: 17 digits survive as the nearest double (the .xlsx text keeps 16)
    EXPECT_DOUBLE_EQ(aba.celula(1, 0).numero, 12345678901234.567);
    EXPECT_EQ(aba.celula(1, 0).formato, "##,##0.00");
    ASSERT_EQ(aba.celula(1, 1).tipo, CelulaLida::Numero);
    EXPECT_EQ(aba.celula(1, 1).numero, -0.1);
}

// A list that hands its rows over in pieces, as lists over large queries do.
class ModeloEmPartes : public QAbstractTableModel
{
public:
    static constexpr int Total = 25;
    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : carregadas_; }
    int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        return papel == Qt::DisplayRole || papel == Qt::EditRole ? QVariant(indice.row() + 1) : QVariant();
    }
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole)
            return QStringLiteral("Número");
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    }
    bool canFetchMore(const QModelIndex& pai) const override { return !pai.isValid() && carregadas_ < Total; }
    void fetchMore(const QModelIndex& pai) override
    {
        if (pai.isValid())
            return;
        const int mais = std::min(10, Total - carregadas_);
        beginInsertRows({}, carregadas_, carregadas_ + mais - 1);
        carregadas_ += mais;
        endInsertRows();
    }

private:
    int carregadas_ = 0;
};

TEST_P(GradePlanilhaTest, LinhasAindaNaoCarregadasEntramNoArquivo)
{
    ModeloEmPartes modelo;
    QTableView grade;
    grade.setModel(&modelo);
    ASSERT_LT(modelo.rowCount(), ModeloEmPartes::Total);

    const teste::AbaLida aba = exporta(grade);
    EXPECT_EQ(aba.celulas.size(), std::size_t(ModeloEmPartes::Total) + 1);
    EXPECT_EQ(aba.celula(ModeloEmPartes::Total, 0).tipo, CelulaLida::Numero);
    EXPECT_DOUBLE_EQ(aba.celula(ModeloEmPartes::Total, 0).numero, ModeloEmPartes::Total);
}

INSTANTIATE_TEST_SUITE_P(Formatos, GradePlanilhaTest,
    ::testing::Values(
        Formato { "xls", "Grade.XLS", &teste::leXls }, Formato { "xlsx", "grade.xlsx", &teste::leXlsx }),
    [](const auto& info) { return std::string(info.param.rotulo); });

} // namespace
