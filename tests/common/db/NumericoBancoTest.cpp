// NUMERIC values read from and bound to a real server keep every digit.
#include "common/Decimal.h"
#include "common/Error.h"
#include "support/TestDatabase.h"

using namespace rot;
using rot::test::DatabaseTest;

TEST_F(DatabaseTest, NumericComFracaoChegaComoDecimalEInteirosComoQlonglong)
{
    const Result r
        = db().exec("SELECT 12345678901234.567::numeric AS peso, 0.1::numeric + 0.2::numeric AS soma,"
                    " 12.500::numeric(10,3) AS escala, 42::numeric AS chave, (-7)::numeric(12,0) AS negativo,"
                    " 123456789012345678901234567890::numeric AS largo, 1e-30::numeric AS pequeno,"
                    " 0.5::float8 AS flutuante");
    const struct {
        const char* campo;
        const char* texto;
    } decimais[] = { { "PESO", "12345678901234.567" }, { "SOMA", "0.3" }, { "ESCALA", "12.5" },
        { "LARGO", "123456789012345678901234567890" }, { "PEQUENO", "0.000000000000000000000000000001" } };
    for (const auto& c : decimais) {
        const QVariant v = r.value(0, QString::fromLatin1(c.campo));
        EXPECT_TRUE(ehDecimal(v)) << c.campo;
        EXPECT_EQ(v.toString(), QString::fromLatin1(c.texto)) << c.campo;
    }
    EXPECT_EQ(r.value(0, "CHAVE").typeId(), QMetaType::LongLong);
    EXPECT_EQ(r.value(0, "CHAVE").toLongLong(), 42);
    EXPECT_EQ(r.value(0, "NEGATIVO").toLongLong(), -7);
    EXPECT_EQ(r.value(0, "FLUTUANTE").typeId(), QMetaType::Double);
}

TEST_F(DatabaseTest, NumericNaoNumeroERecusadoComONomeDoCampo)
{
    const Result r = db().exec("SELECT 'NaN'::numeric AS indefinido");
    try {
        r.value(0, 0);
        FAIL() << "NaN read as a number";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("indefinido", Qt::CaseInsensitive)) << e.message().toStdString();
    }
}

TEST_F(DatabaseTest, DecimalEVinculadoComSeuTextoExato)
{
    db().exec("CREATE TEMP TABLE pesos (peso numeric(20,3))");
    const Decimal peso = Decimal::deTexto(QStringLiteral("12345678901234.567"));
    db().exec("INSERT INTO pesos VALUES (:peso)", { { "peso", QVariant::fromValue(peso) } });
    EXPECT_EQ(db().scalar("SELECT count(*) FROM pesos WHERE peso = 12345678901234.567").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT peso FROM pesos WHERE peso = :p", { { "p", QVariant::fromValue(peso) } })
                  .value<Decimal>(),
        peso);
    EXPECT_EQ(db().scalar("SELECT :a::numeric + :b::numeric",
                      { { "a", QVariant::fromValue(Decimal::deTexto("0.1")) },
                          { "b", QVariant::fromValue(Decimal::deTexto("0.2")) } })
                  .toString(),
        "0.3");
}
