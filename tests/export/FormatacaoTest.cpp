// Field and number formatting of the files and records.
#include "export/FormataCampo.h"
#include "export/FormatoNumerico.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace rot;

TEST(FormataCampo, AlfanumericoENumerico)
{
    const struct {
        QString texto;
        char tipo;
        int largura;
        QString esperado;
    } casos[] = {
        { "  ABC  ", 'A', 5, "ABC  " },
        { "ABCDEFG", 'A', 5, "ABCDE" },
        { "", 'A', 3, "   " },
        { "   ", 'A', 2, "  " },
        { "\tX\r\n", 'A', 3, "X  " }, // control characters trimmed like blanks
        { "12.5", 'N', 8, "000012.5" },
        { " 42 ", 'N', 5, "00042" },
        { "120.00", 'N', 5, "120.0" }, // longer numbers keep their first characters
        { ".50", 'N', 6, "000.50" },
        { "", 'N', 4, "0000" },
        { "-23.5505", 'A', 10, "-23.5505  " },
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataCampo(c.texto, c.tipo, c.largura), c.esperado) << c.texto.toStdString() << " " << c.tipo;
}

TEST(FormataDecimal, PadroesNasConfiguracoesRegionais)
{
    const QLocale br(QStringLiteral("pt_BR"));
    const QLocale us(QStringLiteral("en_US"));
    const struct {
        QVariant valor;
        int inteiros, casas;
        bool milhar;
        const QLocale& locale;
        QString esperado;
    } casos[] = {
        // "000000000.000000"
        { 1234.5, 9, 6, false, br, "000001234,500000" },
        { QVariant(), 9, 6, false, br, "000000000,000000" },
        { qlonglong(7), 9, 6, false, us, "000000007.000000" },
        { 1234567890.25, 9, 6, false, br, "1234567890,250000" },
        { 0.0000005, 9, 6, false, br, "000000000,000001" },
        { -1.5, 9, 6, false, br, "-000000001,500000" },
        // "0.000" and "0.00": half away from zero on the decimal value
        { 2.675, 1, 2, false, br, "2,68" },
        { 49.975, 1, 2, false, br, "49,98" },
        { 0.0005, 1, 3, false, br, "0,001" },
        { -0.0004, 1, 3, false, br, "0,000" },
        { 9.9996, 1, 3, false, br, "10,000" },
        { 0.5, 1, 3, false, br, "0,500" },
        // ",0.000"
        { 1234.5, 1, 3, true, br, "1.234,500" },
        { 1234.5, 1, 3, true, us, "1,234.500" },
        { 0, 1, 3, true, br, "0,000" },
        { 999.9995, 1, 3, true, br, "1.000,000" },
        { 1234567.0001, 1, 3, true, br, "1.234.567,000" },
        { QString("12.3456"), 1, 3, true, br, "12,346" },
        { 1e20, 1, 0, true, us, "100,000,000,000,000,000,000" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataDecimal(c.valor, c.inteiros, c.casas, c.milhar, c.locale), c.esperado)
            << c.valor.toString().toStdString();
}

TEST(FormataDecimal, LocaleDaConfiguracao)
{
    const QByteArray anterior = qgetenv("ROT_LOCALE");
    qputenv("ROT_LOCALE", "pt_BR");
    EXPECT_EQ(LocaleRegional().decimalPoint(), ",");
    qputenv("ROT_LOCALE", "en_US");
    EXPECT_EQ(LocaleRegional().decimalPoint(), ".");
    if (anterior.isNull())
        qunsetenv("ROT_LOCALE");
    else
        qputenv("ROT_LOCALE", anterior);
}

TEST(TextoCelula, ComoAGradeLe)
{
    const QLocale br(QStringLiteral("pt_BR"));
    EXPECT_EQ(TextoCelula(QVariant(), br), "");
    EXPECT_EQ(TextoCelula(qlonglong(123456), br), "123456");
    EXPECT_EQ(TextoCelula(QDate(2026, 12, 13), br), "13/12/2026");
    EXPECT_EQ(TextoCelula(QDateTime(QDate(2026, 12, 13), QTime(0, 0)), br), "13/12/2026");
    EXPECT_EQ(TextoCelula(QDateTime(QDate(2026, 12, 13), QTime(21, 30, 45)), br), "13/12/2026 21:30:45");
    EXPECT_EQ(TextoCelula(1234.5, br), "1234,5");
    EXPECT_EQ(TextoCelula(QString(" Nome "), br), " Nome ");
}
