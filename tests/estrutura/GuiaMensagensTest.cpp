// The user guide quotes the program's own words between « and »: captions and messages
// exactly as the window and the batch tool show them. Every such quote is looked up among
// the string literals of src/ (adjacent literals joined, escapes read, comments left out);
// a "…" inside a quote stands for a part the program fills in (a number, a name) or cuts,
// and each piece around it must be found literally; a caption's shortcut marker ("&Sim")
// is ignored.
#include "CaminhosTeste.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

namespace
{

// The text of one C/C++ literal's body with its simple escapes read.
QString leEscapes(QStringView corpo)
{
    QString t;
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        if (corpo[i] != u'\\' || i + 1 == corpo.size()) {
            t += corpo[i];
            continue;
        }
        const QChar c = corpo[++i];
        t += c == u'n' ? QChar(u'\n') : c == u'r' ? QChar(u'\r') : c == u't' ? QChar(u'\t') : c;
    }
    return t;
}

// The string literals of a C++ source, adjacent ones joined ("a" "b" is "ab"); what is in
// comments and character literals is left out.
QStringList literais(const QString& fonte)
{
    QStringList saida;
    QString atual;
    bool emSequencia = false; // only blanks since the last literal closed
    qsizetype i = 0;
    const qsizetype n = fonte.size();
    const auto fecha = [&] {
        if (emSequencia)
            saida << atual;
        atual.clear();
        emSequencia = false;
    };
    while (i < n) {
        const QChar c = fonte[i];
        if (c == u'/' && i + 1 < n && fonte[i + 1] == u'/') {
            i = fonte.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'/' && i + 1 < n && fonte[i + 1] == u'*') {
            const qsizetype fim = fonte.indexOf(QStringLiteral("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (c == u'\'') {
            fecha();
            for (++i; i < n && fonte[i] != u'\''; ++i)
                if (fonte[i] == u'\\')
                    ++i;
            ++i;
        } else if (c == u'"') {
            qsizetype j = i + 1;
            while (j < n && fonte[j] != u'"' && fonte[j] != u'\n')
                j += fonte[j] == u'\\' ? 2 : 1;
            atual += leEscapes(QStringView(fonte).mid(i + 1, j - i - 1));
            emSequencia = true;
            i = j + 1;
        } else if (c.isSpace()) {
            ++i;
        } else {
            fecha();
            ++i;
        }
    }
    fecha();
    return saida;
}

// The quotes «…» of a Markdown text outside fenced code blocks, each with the line it
// starts on; a quote may run over lines (its blanks count as one space). A « left open
// is returned as it stands, so that it is found nowhere.
QList<std::pair<int, QString>> citacoes(const QString& guia)
{
    QString texto; // the guide with its code blocks blanked, lines kept
    bool emBloco = false;
    for (const QString& linha : guia.split(u'\n')) {
        const bool cerca = linha.trimmed().startsWith(QStringLiteral("```"));
        if (cerca)
            emBloco = !emBloco;
        texto += (cerca || emBloco ? QString() : linha) + u'\n';
    }
    QList<std::pair<int, QString>> saida;
    for (qsizetype i = texto.indexOf(u'«'); i >= 0; i = texto.indexOf(u'«', i + 1)) {
        const int linha = int(texto.left(i).count(u'\n')) + 1;
        const qsizetype fim = texto.indexOf(u'»', i);
        const qsizetype outra = texto.indexOf(u'«', i + 1);
        if (fim < 0 || (outra >= 0 && outra < fim))
            saida.append({ linha, texto.mid(i, 40).simplified() });
        else
            saida.append({ linha, texto.mid(i + 1, fim - i - 1).simplified() });
    }
    return saida;
}

// The pieces of a quote that must be found literally: the parts between its "…".
QStringList pedacos(const QString& citacao)
{
    QStringList saida;
    for (const QString& p : citacao.split(u'…'))
        if (!p.trimmed().isEmpty())
            saida << p.trimmed();
    return saida;
}

// Whether the pieces of the quote are in one literal of the sources, in their order.
bool encontrada(const QString& citacao, const QStringList& textos)
{
    const QStringList partes = pedacos(citacao);
    if (partes.isEmpty())
        return false;
    return std::any_of(textos.begin(), textos.end(), [&partes](const QString& t) {
        qsizetype desde = 0;
        for (const QString& p : partes) {
            const qsizetype em = t.indexOf(p, desde);
            if (em < 0)
                return false;
            desde = em + p.size();
        }
        return true;
    });
}

QString le(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

TEST(GuiaMensagens, LeituraDeLiteraisECitacoes)
{
    const QString fonte = QStringLiteral(R"cpp(
// "Comentário não conta"
ui.aviso(QStringLiteral("Deseja desfazer "
                        "a rota?"), 'x', "Linha\n \"dois\"");
/* "Nem este" */ auto a = "um" + b; // "fim"
)cpp");
    EXPECT_EQ(literais(fonte), QStringList({ "Deseja desfazer a rota?", "Linha\n \"dois\"", "um" }));

    const QString guia = QStringLiteral("Texto «Gerar» e «Erro: … não existe».\n"
                                        "```\n«em bloco»\n```\n"
                                        "Fim «Processar\n   Retorno» e «aberta\n");
    const QList<std::pair<int, QString>> c = citacoes(guia);
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[0], std::make_pair(1, QStringLiteral("Gerar")));
    EXPECT_EQ(c[1], std::make_pair(1, QStringLiteral("Erro: … não existe")));
    EXPECT_EQ(c[2], std::make_pair(5, QStringLiteral("Processar Retorno")));
    EXPECT_EQ(c[3], std::make_pair(6, QStringLiteral("«aberta")));

    const QStringList textos { "Erro: a importação %1 não existe na empresa %2.", "Gerar" };
    struct Caso {
        const char* citacao;
        bool achada;
    };
    for (const Caso k : {
             Caso { "Gerar", true }, Caso { "Erro: … não existe na empresa", true },
             Caso { "Erro: a importação 7 não existe", false }, Caso { "Gerar Carga", false },
             Caso { "…", false },
             Caso { "não existe … Gerar", false }, // pieces of one quote are in one literal
         })
        EXPECT_EQ(encontrada(QString::fromUtf8(k.citacao), textos), k.achada) << k.citacao;
}

TEST(GuiaMensagens, CadaCitacaoDoGuiaEstaNoPrograma)
{
    QStringList textos;
    const QString raiz = QStringLiteral(ROT_SOURCE_DIR "/src/");
    QDirIterator it(raiz, { "*.cpp", "*.h" }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        textos += literais(le(it.next()));
    // A caption's shortcut marker is no part of what the user reads ("P&révia").
    for (qsizetype i = 0, n = textos.size(); i < n; ++i)
        if (textos[i].contains(u'&'))
            textos << QString(textos[i])
                          .replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                          .remove(u'&')
                          .replace(QStringLiteral("\x01"), QStringLiteral("&"));
    ASSERT_FALSE(textos.isEmpty()) << "no source under " << raiz.toStdString();

    const QString guia = le(QStringLiteral(ROT_SOURCE_DIR "/docs/guia.md"));
    const QList<std::pair<int, QString>> todas = citacoes(guia);
    ASSERT_FALSE(todas.isEmpty()) << "the guide quotes nothing between « and »";
    QStringList faltam;
    for (const auto& [linha, citacao] : todas)
        if (!encontrada(citacao, textos))
            faltam << QStringLiteral("docs/guia.md:%1: «%2»").arg(linha).arg(citacao);
    EXPECT_TRUE(faltam.isEmpty()) << "quoted in the guide, shown by no source:\n"
                                  << faltam.join(u'\n').toStdString();
}

} // namespace
