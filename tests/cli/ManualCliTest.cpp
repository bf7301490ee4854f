// The manual page is written from the table of verbs: every verb and option is in it, and
// no text of the table can turn into a roff request.
#include "cli/ManualCli.h"
#include "cli/AjudaCli.h"
#include "cli/TabelaVerbos.h"

#include <gtest/gtest.h>

using namespace rot::cli;

TEST(ManualCli, EscapesWhatRoffWouldReadAsMarkup)
{
    struct Caso {
        QString texto;
        QString roff;
    };
    for (const Caso& c : { Caso { "--empresa N", "\\-\\-empresa N" }, Caso { ".sim", "\\&.sim" },
             Caso { "'aspas'", "\\&'aspas'" }, Caso { "C:\\pasta", "C:\\epasta" },
             Caso { "linha\n.TH x\n'br", "linha\n\\&.TH x\n\\&'br" }, Caso { "a.b 'c'", "a.b 'c'" } })
        EXPECT_EQ(textoRoff(c.texto), c.roff) << c.texto.toStdString();
}

TEST(ManualCli, HasEveryVerbAndOptionOfTheTable)
{
    const QString pagina = manualCli({ .versao = "9.8",
        .arquivoConfiguracao = "/etc/roteirizacao/roteirizacao.ini",
        .pastaDia = "/etc/roteirizacao/dia" });
    const QStringList linhas = pagina.split(u'\n');
    EXPECT_TRUE(linhas.value(0).startsWith(".TH ROTEIRIZACAO\\-CLI 1 \"\" \"roteirizacao 9.8\""));
    EXPECT_TRUE(linhas.contains(textoRoff(usoGeral())));
    for (const QString& nota : notasGerais())
        EXPECT_TRUE(linhas.contains(textoRoff(nota))) << nota.toStdString();
    for (const DefinicaoVerbo& v : tabelaVerbos()) {
        const qsizetype secao = linhas.indexOf(".SS " + textoRoff(v.nome));
        ASSERT_GE(secao, 0) << v.nome.toStdString();
        EXPECT_EQ(linhas.value(secao + 1), textoRoff(v.descricao));
        // The verb's options, in the table's order, up to the next verb.
        qsizetype linha = secao + 2;
        for (const Opcao& o : v.opcoes) {
            ASSERT_EQ(linhas.value(linha), ".TP") << v.nome.toStdString() << " --" << o.nome.toStdString();
            EXPECT_TRUE(linhas.value(linha + 1).startsWith("\\fB\\-\\-" + textoRoff(o.nome) + "\\fR"));
            EXPECT_EQ(linhas.value(linha + 2), textoRoff(descricaoOpcao(o)));
            linha += 3;
        }
        EXPECT_TRUE(linhas.value(linha).startsWith(".S")) << v.nome.toStdString();
    }
    // Only the requests the writer puts there start a line with a dot.
    for (const QString& l : linhas) {
        if (!l.startsWith(u'.'))
            continue;
        EXPECT_TRUE(
            l.startsWith(".TH ") || l.startsWith(".SH ") || l.startsWith(".SS ") || l == ".TP" || l == ".PP")
            << l.toStdString();
    }
}
