// The ordered JSON writer: keys in the order given, strings escaped byte for byte as the
// platform's compact writer does (what the services have always received).
#include "common/JsonOrdenado.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace rot;

TEST(JsonOrdenado, KeepsTheOrderGivenAndWritesEveryKind)
{
    JsonOrdenado o
        = JsonOrdenado::objeto({ { "zeta", "ç \"a\" \\ /" }, { "alfa", 20020 }, { "meio", nullptr },
            { "lista", JsonOrdenado::lista({ true, false, qlonglong(-7), JsonOrdenado::objeto() }) } });
    o.insere(QStringLiteral("alfa"), 1); // replaced where it stands
    o.insere(QStringLiteral("fim"), JsonOrdenado::lista());
    EXPECT_EQ(o.compacto(),
        QByteArray(R"({"zeta":"ç \"a\" \\ /","alfa":1,"meio":null,"lista":[true,false,-7,{}],"fim":[]})"));
    EXPECT_EQ(o.tamanho(), 5);
    EXPECT_EQ(o.valor("alfa").compacto(), "1");
    EXPECT_EQ(o.valor("ausente").compacto(), "null");
}

TEST(JsonOrdenado, EscapesEveryCodeUnitAsTheCompactWriter)
{
    // Every UTF-16 code unit alone (lone surrogates included), and a pair outside the BMP.
    QString todos;
    for (char32_t u = 0; u <= 0xffff; ++u)
        todos += QChar(char16_t(u));
    const QString casos[] = { todos, QStringLiteral("\U0001F69A caminhão"), QStringLiteral("\xd83d"),
        QString(), QStringLiteral("a\u007fb\u0080c\u2028") };
    for (const QString& s : casos) {
        const QByteArray qt = QJsonDocument(QJsonArray { s }).toJson(QJsonDocument::Compact);
        EXPECT_EQ(JsonOrdenado::lista({ s }).compacto(), qt);
        const QByteArray qtObjeto = QJsonDocument(QJsonObject { { s, 1 } }).toJson(QJsonDocument::Compact);
        EXPECT_EQ(JsonOrdenado::objeto({ { s, 1 } }).compacto(), qtObjeto);
    }
}
