// Reading a registration reply: tags, entities and the registration fields.
#include "export/sefaz/CadastroSefaz.h"

#include <gtest/gtest.h>

using namespace rot::sefaz;

TEST(CadastroSefaz, GetValueTagTakesFirstOpeningToFirstClosing)
{
    struct Caso {
        const char* tag;
        const char* texto;
        const char* esperado;
    } casos[] = {
        { "cStat", "<a><cStat>111</cStat></a>", "111" },
        { "cStat", "<cStat>111</cStat><cStat>112</cStat>", "111" },
        { "cStat", "<cStat>111", "" }, // no closing tag
        { "cStat", "111</cStat>", "" }, // no opening tag
        { "cStat", "</cStat><cStat>1", "" }, // closing before opening
        { "cSit", "<infCad><cSit>1</cSit></infCad>", "1" }, { "IE", "<IE></IE>", "" },
        { "xNome", "<xNome>A &amp; B</xNome>", "A &amp; B" }, // decoding is the caller's
    };
    for (const Caso& c : casos)
        EXPECT_EQ(GetValueTag(QString::fromLatin1(c.tag), QString::fromUtf8(c.texto)),
            QString::fromUtf8(c.esperado))
            << c.tag << " in " << c.texto;
}

TEST(CadastroSefaz, EntitiesAreDecodedOnceAndUnknownOnesKept)
{
    struct Caso {
        const char* entrada;
        const char* esperado;
    } casos[] = {
        { "ALVES &amp; FILHOS", "ALVES & FILHOS" },
        { "S&Atilde;O JO&Atilde;O", "SÃO JOÃO" },
        { "A&ccedil;&uacute;car &#231;&#xE7;&#XE9;", "Açúcar ççé" },
        { "&amp;amp;", "&amp;" }, // decoded once, not twice
        { "M&M &naoexiste; fim", "M&M &naoexiste; fim" },
        { "& solto;", "& solto;" },
        { "&lt;b&gt; &quot;x&quot; &apos;", "<b> \"x\" '" },
        { "sem entidade", "sem entidade" },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(decodificaEntidadesHtml(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado))
            << c.entrada;
}

TEST(CadastroSefaz, RegistrationFieldsFromABlock)
{
    const QString bloco
        = QStringLiteral("<infCad><IE>9012345678</IE><CNPJ>12345678000190</CNPJ><UF>PR</UF><cSit>1</cSit>"
                         "<xNome>PADARIA S&Atilde;O JORGE &amp; CIA</xNome><xFant>P&Atilde;O BOM</xFant>"
                         "<xRegApur>NORMAL</xRegApur><CNAE>1091102</CNAE>"
                         "<ender><xLgr>RUA DAS ARAUC&Aacute;RIAS</xLgr><nro>120</nro><xCpl>SALA 2</xCpl>"
                         "<xBairro>BAT&Eacute;L</xBairro><cMun>4106902</cMun><xMun>CURITIBA</"
                         "xMun><CEP>80.010-000</CEP></ender>"
                         "</infCad>");
    TXMLCadastro c;
    int consultasCidade = 0;
    preencheRegistro(bloco, c, [&](const QString&, const QString&) {
        ++consultasCidade;
        return QStringLiteral("NÃO USAR");
    });
    EXPECT_EQ(c.SituacaoCadastro, "1");
    EXPECT_EQ(c.Nome, QStringLiteral("PADARIA SÃO JORGE & CIA"));
    EXPECT_EQ(c.Fantasia, QStringLiteral("PÃO BOM"));
    EXPECT_EQ(c.Endereco, QStringLiteral("RUA DAS ARAUCÁRIAS, SALA 2"));
    EXPECT_EQ(c.Numero, "120");
    EXPECT_EQ(c.Bairro, QStringLiteral("BATÉL"));
    EXPECT_EQ(c.Cidade, "CURITIBA");
    EXPECT_EQ(consultasCidade, 0);
    EXPECT_EQ(c.CEP, "80010000");
    EXPECT_EQ(c.UF, "PR");
    EXPECT_EQ(c.IE, "9012345678");
    EXPECT_EQ(c.CNPJ, "12345678000190");
    EXPECT_EQ(c.RegimeApuracao, "NORMAL");
    EXPECT_EQ(c.CNAE, "1091102");
}

TEST(CadastroSefaz, CityByIbgeCodeOnlyWhenTheNameIsMissing)
{
    const auto cidade = [](const QString& bloco) {
        TXMLCadastro c;
        preencheRegistro(bloco, c,
            [](const QString& codigo, const QString& uf) { return QStringLiteral("%1/%2").arg(codigo, uf); });
        return c.Cidade;
    };
    EXPECT_EQ(cidade(QStringLiteral("<UF>PR</UF><cMun>4106902</cMun><xMun>-</xMun>")), "4106902/PR");
    EXPECT_EQ(cidade(QStringLiteral("<UF>SC</UF><cMun>4205407</cMun><xMun></xMun>")), "4205407/SC");
    EXPECT_EQ(cidade(QStringLiteral("<UF>SC</UF><cMun>4205407</cMun>")), "4205407/SC");
    EXPECT_EQ(cidade(QStringLiteral("<UF>SC</UF><xMun>-</xMun>")), "-");
    EXPECT_EQ(
        cidade(QStringLiteral("<UF>SC</UF><xMun>S&Atilde;O JOS&Eacute;</xMun>")), QStringLiteral("SÃO JOSÉ"));
}

TEST(CadastroSefaz, InfCadBlocksInOrder)
{
    const QStringList blocos = blocosInfCad(QStringLiteral(
        "<retConsCad><infCons><cStat>112</cStat><infCad><IE>1</IE></infCad>x<infCad><IE>2</IE></infCad>"
        "<infCad><IE>3</IE></infCons>"));
    ASSERT_EQ(blocos.size(), 2); // the unclosed third block is not one
    EXPECT_EQ(GetValueTag(QStringLiteral("IE"), blocos.at(0)), "1");
    EXPECT_EQ(GetValueTag(QStringLiteral("IE"), blocos.at(1)), "2");
    EXPECT_TRUE(blocosInfCad(QStringLiteral("<cStat>112</cStat>")).isEmpty());
}
