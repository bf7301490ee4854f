// Values as text for people (in the locale the caller names, never the process's
// default) and for programs; the grid model over a query without a tick column.
#include "common/TextoValor.h"
#include "common/ModeloGrade.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>

using namespace rot;

namespace
{
QVariant dec(const char* texto)
{
    return QVariant::fromValue(Decimal::deTexto(QString::fromLatin1(texto)));
}
const QLocale br(QLocale::Portuguese, QLocale::Brazil);
const QLocale us(QLocale::English, QLocale::UnitedStates);

// The host process's default locale is not ours: every test runs under another one.
class LocaleDoHospedeiro : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland)); }
    void TearDown() override { QLocale::setDefault(anterior_); }

private:
    QLocale anterior_;
};
} // namespace

TEST_F(LocaleDoHospedeiro, NumerosDaGradeNosFormatosDaColuna)
{
    using F = FormatoColuna;
    const struct {
        QVariant valor;
        F formato;
        const QLocale& locale;
        const char* esperado;
    } casos[] = {
        { dec("12345678901234.567"), F::Decimal2, br, "12.345.678.901.234,57" },
        { dec("12345678901234.567"), F::Inteiro, br, "12.345.678.901.235" },
        { dec("12345678901234.567"), F::Texto, br, "12345678901234,567" },
        { dec("12345678901234.567"), F::Decimal2, us, "12,345,678,901,234.57" },
        // .005 boundaries round half away from zero on the exact value
        { dec("1.005"), F::Decimal2, br, "1,01" },
        { dec("0.015"), F::Decimal2, br, "0,02" },
        { dec("-0.005"), F::Decimal2, br, "-0,01" },
        { dec("-0.004"), F::Decimal2, br, "0,00" },
        { dec("999.995"), F::Decimal2, br, "1.000,00" },
        { dec("2.5"), F::Inteiro, br, "3" },
        // integers and FLOAT columns through the same rules
        { qlonglong(1234567), F::Decimal2, br, "1.234.567,00" },
        { qlonglong(1234567), F::Numero, br, "1234567" },
        { 1.005, F::Decimal2, br, "1,01" }, // the double reads as 1.005
        { 1234.5, F::Texto, br, "1234,5" },
        { QVariant(), F::Decimal2, br, "" },
        { QDate(2026, 3, 5), F::Data, br, "05/03/2026" },
        { QDateTime(QDate(2026, 3, 5), QTime(21, 30, 45)), F::Data, br, "05/03/2026" },
        { QDateTime(QDate(2026, 3, 5), QTime(21, 30, 45)), F::Texto, br, "05/03/2026 21:30:45" },
        { QStringLiteral("Açúcar"), F::Texto, br, "Açúcar" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(textoValor(c.valor, c.formato, c.locale), QString::fromUtf8(c.esperado)) << c.esperado;
}

TEST_F(LocaleDoHospedeiro, TextoParaProgramasComPontoETodosOsDigitos)
{
    EXPECT_EQ(textoValorPrograma(dec("12345678901234.567")), "12345678901234.567");
    EXPECT_EQ(textoValorPrograma(dec("-0.300")), "-0.3");
    EXPECT_EQ(textoValorPrograma(qlonglong(1234567)), "1234567");
    EXPECT_EQ(textoValorPrograma(0.1), "0.1");
    EXPECT_EQ(textoValorPrograma(QDate(2026, 3, 5)), "2026-03-05");
    EXPECT_EQ(textoValorPrograma(QDateTime(QDate(2026, 3, 5), QTime(21, 30, 45))), "2026-03-05 21:30:45");
    EXPECT_EQ(textoValorPrograma(QVariant()), "");
}

TEST_F(LocaleDoHospedeiro, GradeSemColunaDeMarcacaoMostraNoLocaleDaJanela)
{
    ModeloGrade modelo({ { .campo = "DATA", .titulo = "Data", .formato = FormatoColuna::Data },
                           { .campo = "VALOR", .titulo = "Valor", .formato = FormatoColuna::Decimal2 },
                           { .campo = "DESCRICAO", .titulo = "Descrição" } },
        br);
    modelo.carrega({ "data", "valor", "descricao", "chave" },
        { { QDateTime(QDate(2026, 3, 5), QTime(8, 0)), dec("1234.005"), QStringLiteral("x"),
            qlonglong(7) } });
    ASSERT_EQ(modelo.columnCount(), 3);
    EXPECT_EQ(modelo.colunaMarcacao(), -1);
    for (int c = 0; c < modelo.columnCount(); ++c)
        EXPECT_FALSE(modelo.flags(modelo.index(0, c)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(modelo.data(modelo.index(0, 0), Qt::CheckStateRole).isValid());
    EXPECT_EQ(modelo.data(modelo.index(0, 0)).toString(), "05/03/2026");
    EXPECT_EQ(modelo.data(modelo.index(0, 1)).toString(), "1.234,01");
    EXPECT_EQ(modelo.data(modelo.index(0, 1), Qt::EditRole), dec("1234.005")); // the exact value underneath
    EXPECT_EQ(modelo.valor(0, "CHAVE").toLongLong(), 7);
    EXPECT_TRUE(modelo.linhasMarcadas().isEmpty());
}
