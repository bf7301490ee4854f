// The exact decimal: reading NUMERIC text, comparing by value, rounding half away from
// zero, text with every digit, and travelling in a QVariant.
#include "common/Decimal.h"
#include "common/Error.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QVariant>

using namespace rot;

namespace
{
Decimal d(const char* texto)
{
    return Decimal::deTexto(QString::fromLatin1(texto));
}
} // namespace

TEST(Decimal, LeOTextoDoNumericComTodosOsDigitos)
{
    const struct {
        const char* texto;
        const char* canonico;
    } casos[] = {
        { "12345678901234.567", "12345678901234.567" },
        { "12.500", "12.5" }, // one text per value, whatever the scale
        { "-0.001", "-0.001" },
        { "+7", "7" },
        { ".5", "0.5" },
        { "7.", "7" },
        { "000123.40", "123.4" },
        { "-0.00", "0" },
        { "10.0000", "10" },
        { "99999999999999999999999999999999999999", "99999999999999999999999999999999999999" },
        { "0.00000000000000000000000000000000000001", "0.00000000000000000000000000000000000001" },
        // trailing zeros beyond 38 digits carry nothing and are dropped
        { "1.000000000000000000000000000000000000000000", "1" },
    };
    for (const auto& c : casos) {
        const auto v = Decimal::parse(QByteArray(c.texto));
        // (the scale read is kept for arithmetic; the text is canonical)
        ASSERT_TRUE(v.has_value()) << c.texto;
        EXPECT_EQ(v->toString(), QString::fromLatin1(c.canonico)) << c.texto;
        EXPECT_EQ(Decimal::parse(QStringView(QString::fromLatin1(c.texto)))->toString(), v->toString());
    }
    // not-a-number, infinities and anything that is not plain decimal text are refused
    for (const char* invalido : { "NaN", "Infinity", "-Infinity", "1e5", "", "-", ".", "1.2.3", " 1", "1,5",
             "100000000000000000000000000000000000000", "1.00000000000000000000000000000000000001" })
        EXPECT_FALSE(Decimal::parse(QByteArray(invalido)).has_value()) << invalido;
    EXPECT_THROW(Decimal::deTexto(QStringLiteral("NaN")), Error);
}

TEST(Decimal, ComparaPeloValorEmQualquerEscala)
{
    EXPECT_EQ(d("12.5"), d("12.500"));
    EXPECT_EQ(d("0.1") + d("0.2"), d("0.3"));
    EXPECT_EQ((d("0.1") + d("0.2")).toString(), "0.3");
    EXPECT_LT(d("-1.5"), d("-1.2"));
    EXPECT_LT(d("-0.5"), d("0.3"));
    EXPECT_LT(d("12345678901234.566"), d("12345678901234.567"));
    EXPECT_LT(d("0.00000000000000000000000000000000000001"), d("0.0000000000000000000000000000000000001"));
    EXPECT_GT(d("99999999999999999999999999999999999999"), d("9999999999999999999999999999999999999.9"));
    EXPECT_EQ(Decimal(qlonglong(3)), d("3.000"));
    EXPECT_EQ(d("2.5") * d("4.10"), d("10.25"));
    EXPECT_EQ((d("2.5") * d("4.10")).escala(), 3);
    EXPECT_EQ(d("1") - d("0.001"), d("0.999"));
    // beyond 38 digits is an error, never a silent loss
    EXPECT_THROW(d("99999999999999999999999999999999999999") + d("1"), Error);
    EXPECT_THROW(d("10000000000000000000") * d("10000000000000000000"), Error);
}

TEST(Decimal, ArredondaMetadeParaLongeDoZero)
{
    const struct {
        const char* valor;
        int casas;
        const char* esperado;
    } casos[] = {
        { "0.005", 2, "0.01" },
        { "0.015", 2, "0.02" },
        { "1.005", 2, "1.01" },
        { "2.675", 2, "2.68" },
        { "0.0049", 2, "0.00" },
        { "-0.005", 2, "-0.01" },
        { "-0.004", 2, "0.00" },
        { "-2.5", 0, "-3" },
        { "2.5", 0, "3" },
        { "999.995", 2, "1000.00" },
        { "12.5", 3, "12.500" },
        { "7", 2, "7.00" },
        { "12345678901234.565", 2, "12345678901234.57" },
        { "99999999999999999999999999999999999999", 2, "99999999999999999999999999999999999999.00" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(d(c.valor).toString(c.casas), QString::fromLatin1(c.esperado)) << c.valor << " " << c.casas;
    EXPECT_EQ(d("1.005").arredondado(2), d("1.01"));
}

TEST(Decimal, ViajaNumQVariantEOrdenaPeloValor)
{
    const QVariant v = QVariant::fromValue(d("12345678901234.567"));
    EXPECT_TRUE(ehDecimal(v));
    EXPECT_EQ(v.toString(), "12345678901234.567"); // QVariant's own text keeps every digit
    EXPECT_EQ(v.value<Decimal>(), d("12345678901234.567"));
    EXPECT_EQ(v, QVariant::fromValue(d("12345678901234.5670")));

    EXPECT_EQ(QVariant::compare(QVariant::fromValue(d("9.5")), QVariant::fromValue(d("10"))),
        QPartialOrdering::Less);
    EXPECT_EQ(QVariant::compare(QVariant::fromValue(d("10.00")), QVariant::fromValue(d("10"))),
        QPartialOrdering::Equivalent);
    QList<QVariant> lista { QVariant::fromValue(d("10")), QVariant::fromValue(d("-0.5")),
        QVariant::fromValue(d("9.99")), QVariant::fromValue(d("100")) };
    std::sort(lista.begin(), lista.end(), [](const QVariant& a, const QVariant& b) {
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    });
    QStringList textos;
    for (const QVariant& x : lista)
        textos << x.toString();
    EXPECT_EQ(textos, (QStringList { "-0.5", "9.99", "10", "100" }));
}

TEST(Decimal, VaiParaDoubleSoPeloNomeExplicito)
{
    EXPECT_EQ(d("0.3").paraDoubleAproximado(), 0.3); // the double nearest the decimal
    EXPECT_EQ(d("-1234.5678").paraDoubleAproximado(), -1234.5678);
    EXPECT_EQ(Decimal::deVariant(QVariant(qlonglong(42)))->toString(), "42");
    EXPECT_EQ(Decimal::deVariant(QVariant(QStringLiteral(" 1.50 ")))->toString(), "1.5");
    EXPECT_FALSE(Decimal::deVariant(QVariant(0.1)).has_value()); // a double's digits are not the stored ones
}
