// The regional format of what the peers read: number patterns, and the locale that is
// the installation's, never the machine's.
#include "common/FormatoRegional.h"
#include "common/TextoValor.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>

using namespace rot;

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
    // Unset, the installation writes Brazilian numbers whatever the machine's locale.
    qunsetenv("ROT_LOCALE");
    EXPECT_EQ(LocaleRegional().name(), "pt_BR");
    EXPECT_EQ(FormataDecimal(1234.5, 1, 3, true, LocaleRegional()), "1.234,500");
    qputenv("ROT_LOCALE", "pt_BR");
    EXPECT_EQ(LocaleRegional().decimalPoint(), ",");
    qputenv("ROT_LOCALE", "en_US");
    EXPECT_EQ(LocaleRegional().decimalPoint(), ".");
    if (anterior.isNull())
        qunsetenv("ROT_LOCALE");
    else
        qputenv("ROT_LOCALE", anterior);
}

// A workbook cell's text is the grid's text of the value.
TEST(TextoValor, TextoDaCelula)
{
    const QLocale br(QStringLiteral("pt_BR"));
    EXPECT_EQ(textoValor(QVariant(), FormatoColuna::Texto, br), "");
    EXPECT_EQ(textoValor(qlonglong(123456), FormatoColuna::Texto, br), "123456");
    EXPECT_EQ(textoValor(QDate(2026, 12, 13), FormatoColuna::Texto, br), "13/12/2026");
    EXPECT_EQ(
        textoValor(QDateTime(QDate(2026, 12, 13), QTime(0, 0)), FormatoColuna::Texto, br), "13/12/2026");
    EXPECT_EQ(textoValor(QDateTime(QDate(2026, 12, 13), QTime(21, 30, 45)), FormatoColuna::Texto, br),
        "13/12/2026 21:30:45");
    EXPECT_EQ(textoValor(1234.5, FormatoColuna::Texto, br), "1234,5");
    EXPECT_EQ(textoValor(QString(" Nome "), FormatoColuna::Texto, br), " Nome ");
}
