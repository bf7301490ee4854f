// A NUMERIC value read from a real server keeps every digit on each way out: the
// remessa fields, the grid's cells and the batch tool's CSV.
#include "cli/SaidaTabular.h"
#include "common/ModeloGrade.h"
#include "export/ColetaRegistros.h"
#include "export/LinhasRemessa.h"
#include "support/TestDatabase.h"

using namespace rot;
using rot::test::DatabaseTest;

TEST_F(DatabaseTest, NumericChegaSemPerderDigitoAoArquivoAGradeEAoCsv)
{
    // 0.1 + 0.2 and 1.005 are where doubles go wrong; the weight has 17 digits.
    const Result r = db().exec(
        "SELECT 1001 AS SEQUENCIAL_PEDIDO, 101 AS CODIGO_CLIENTE, 7 AS CODIGO_REPRESENTANTE,"
        " 'REP' AS NOME_REPRESENTANTE, 12345678901234.567::numeric AS TOTAL_PESO,"
        " 0.1::numeric + 0.2::numeric AS PESO_CCO, 1.005::numeric AS TOTAL_QTDE, 1 AS SELECIONADO");
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);

    // remessa: the fixed-width record's pattern and the Roadnet line
    const TPedidoRoteirizador pedido = montaPedidoRoteirizador(linhasDe(r), 0, br);
    EXPECT_EQ(pedido.peso, "12345678901234,567000");
    EXPECT_EQ(pedido.volume, "000000001,005000");
    EXPECT_EQ(linhaPedidoRoadnet(r, 0, br), "1001;101;7;REP;12345678901234,567;0,300;1,005");

    // the grid: formatted cells and the exact value underneath
    ModeloGrade grade({ { .campo = "TOTAL_PESO", .titulo = "Peso", .formato = FormatoColuna::Decimal2 },
                          { .campo = "TOTAL_QTDE", .titulo = "Qtde", .formato = FormatoColuna::Decimal2 },
                          { .campo = "PESO_CCO", .titulo = "CCO" } },
        br);
    grade.carrega(r);
    EXPECT_EQ(grade.texto(0, 0), "12.345.678.901.234,57");
    EXPECT_EQ(grade.texto(0, 1), "1,01");
    EXPECT_EQ(grade.texto(0, 2), "0,3");
    EXPECT_EQ(grade.data(grade.index(0, 0), Qt::EditRole).toString(), "12345678901234.567");

    // the batch tool's CSV: "." and every digit
    const QStringList csv = cli::textoCsv(r).split(u'\n');
    ASSERT_GE(csv.size(), 2);
    EXPECT_EQ(csv[1], "1001,101,7,REP,12345678901234.567,0.3,1.005,1");
}
