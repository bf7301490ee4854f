// The shared SQL rules, evaluated by the server on literal inputs.
#include "console/RegrasSql.h"
#include "support/TestDatabase.h"

using namespace rot;
using RegrasSql = rot::test::DatabaseTest;

// "street,number" fits in 50 characters: the street gives way to the number.
TEST_F(RegrasSql, RuaENumeroCabemEm50Caracteres)
{
    const QString sql
        = QStringLiteral("SELECT %1 FROM (SELECT %2 AS RUA, %3 AS NUM) E")
              .arg(sqlRuaENumero("E.RUA", "E.NUM"), sqlRuaRemessa(":rua"), sqlNumeroRemessa(":num"));
    const QString rua49 = QString(49, u'R');
    struct Caso {
        QVariant rua, numero;
        QString esperado;
    };
    const Caso casos[] = {
        { "Rua das Flores", "123", "Rua das Flores,123" },
        { "  AVENIDA ÇÃO Õ  ", " 7 ", "AVENIDA CAO O,7" }, // folded and trimmed
        { "Rua A", QVariant(), "Rua A," }, // no number: ends with ","
        { QVariant(), "10", ",10" }, // no street
        { QString(46, u'R'), "123", QString(46, u'R') + ",123" }, // exactly 50
        { QString(47, u'R'), "123",
            QString(44, u'R') + ",123" }, // 51: the street is cut to 49 less the number
        { rua49 + "XYZ", "12", QString(47, u'R') + ",12" }, // long street
        { "Rua", QString(60, u'9'), "," + QString(60, u'9') }, // a number longer than the room
    };
    for (const Caso& c : casos) {
        const QString obtido = db().scalar(sql, { { "rua", c.rua }, { "num", c.numero } }).toString();
        EXPECT_EQ(obtido, c.esperado)
            << c.rua.toString().toStdString() << " / " << c.numero.toString().toStdString();
        EXPECT_LE(obtido.size(), std::max<qsizetype>(50, c.numero.toString().trimmed().size() + 1));
    }
}

TEST_F(RegrasSql, CnpjSoComDigitosE14Caracteres)
{
    const QString sql = QStringLiteral("SELECT %1").arg(sqlCnpjDigitos(":cgc"));
    EXPECT_EQ(db().scalar(sql, { { "cgc", "12.345.678/0001-95" } }).toString(), "12345678000195");
    EXPECT_EQ(db().scalar(sql, { { "cgc", "123.456.789-09" } }).toString(), "12345678909");
    EXPECT_EQ(db().scalar(sql, { { "cgc", "12.345.678/0001-9599" } }).toString(), "12345678000195");
    EXPECT_TRUE(db().scalar(sql, { { "cgc", QVariant() } }).isNull());
}
