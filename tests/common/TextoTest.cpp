// The text routines the file writers depend on.
#include "common/Texto.h"

#include <gtest/gtest.h>

using namespace rot;

TEST(Texto, RemoveAcentos)
{
    struct Caso {
        QString entrada;
        bool especiais;
        QString esperado;
    };
    const Caso casos[] = {
        { QStringLiteral("Útil ação"), false, QStringLiteral("Util acao") },
        { QStringLiteral("R$ 10,00 (à vista)"), true, QStringLiteral("R 1000 a vista") },
        { QStringLiteral("ÁÀÃÂÄ áàãâä ÉÈ éè ÍÌ íì ÓÒÖÕÔ óòöõô ÚÙÜ úùü Çç Ññ"), false,
            QStringLiteral("AAAAA aaaaa EE ee II ii OOOOO ooooo UUU uuu Cc Nn") },
        // other accents stay; blank . - / \ ' are never removed
        { QStringLiteral("ê Ê ë ï û ÿ"), true, QStringLiteral("ê Ê ë ï û ÿ") },
        { QStringLiteral("a.b-c/d\\e'f"), true, QStringLiteral("a.b-c/d\\e'f") },
        { QStringLiteral("<>!@#$%¨&*()_+={}[]?;:,|\"~^´`æÆø£Øƒªº¿®½¼ßµþýÝx"), true, QStringLiteral("x") },
        { QStringLiteral("Rua #1 (fundos)"), false, QStringLiteral("Rua #1 (fundos)") },
    };
    for (const auto& c : casos)
        EXPECT_EQ(RemoveAcentos(c.entrada, c.especiais), c.esperado) << c.entrada.toStdString();
}

TEST(Texto, PreenchimentoCortaSempreADireita)
{
    EXPECT_EQ(PreencheEsquerda("123", 5), "  123");
    EXPECT_EQ(PreencheEsquerda("1234567", 5), "12345");
    EXPECT_EQ(PreencheDireita("123", 5, u'0'), "12300");
    EXPECT_EQ(PreencheDireita("1234567", 5), "12345");
    EXPECT_EQ(PreencheEsquerda("", 3, u'0'), "000");
    EXPECT_EQ(Espacos(0), "");
    EXPECT_EQ(Espacos(-2), "");
    EXPECT_EQ(Espacos(3), "   ");
}

TEST(Texto, SubstituicoesENumeros)
{
    EXPECT_EQ(SoNumeros("CNPJ 12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(SoNumeros("sem"), "");
    EXPECT_EQ(TrocaCaractere("1,5,7", u',', u'.'), "1.5.7");
    // no rescanning of the inserted text
    EXPECT_EQ(SubstituiTexto("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(SubstituiTexto("abab", "ab", "b"), "bb");
    EXPECT_EQ(SubstituiTexto("abc", "", "x"), "abc");
    EXPECT_EQ(Nvl(QVariant(), 5).toInt(), 5);
    EXPECT_EQ(Nvl(0, 5).toInt(), 0);
}
