#include "export/sefaz/CadastroSefaz.h"

#include "common/Texto.h"

#include <QHash>

namespace rot::sefaz
{

QString GetValueTag(const QString& tag, const QString& texto)
{
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype inicio = texto.indexOf(abre);
    const qsizetype fim = texto.indexOf(fecha);
    if (inicio < 0 || fim < 0)
        return {};
    const qsizetype de = inicio + abre.size();
    return fim > de ? texto.mid(de, fim - de) : QString();
}

bool FindString(const QString& texto, const QString& parte)
{
    return texto.contains(parte);
}

namespace
{

// Named entities: the markup characters and the Latin-1 letters and signs (160-255).
const QHash<QString, char16_t>& entidadesNomeadas()
{
    static const QHash<QString, char16_t> tabela = [] {
        QHash<QString, char16_t> t { { "amp", u'&' }, { "lt", u'<' }, { "gt", u'>' }, { "quot", u'"' },
            { "apos", u'\'' } };
        static const char* const latin1[] = { "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar",
            "sect", "uml", "copy", "ordf", "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2",
            "sup3", "acute", "micro", "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12",
            "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil",
            "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde",
            "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc",
            "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring",
            "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml",
            "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave",
            "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml" };
        char16_t codigo = 160;
        for (const char* nome : latin1)
            t.insert(QString::fromLatin1(nome), codigo++);
        return t;
    }();
    return tabela;
}

} // namespace

QString decodificaEntidadesHtml(const QString& texto)
{
    if (!texto.contains(QLatin1Char('&')))
        return texto;
    QString saida;
    saida.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        const QChar c = texto.at(i);
        const qsizetype fim = c == QLatin1Char('&') ? texto.indexOf(QLatin1Char(';'), i + 1) : -1;
        // Entity names are short; a lone "&" (or one far from any ";") is plain text.
        if (fim < 0 || fim - i > 10) {
            saida.append(c);
            ++i;
            continue;
        }
        const QString nome = texto.mid(i + 1, fim - i - 1);
        bool ok = false;
        uint codigo = 0;
        if (nome.startsWith(QLatin1String("#x")) || nome.startsWith(QLatin1String("#X")))
            codigo = nome.mid(2).toUInt(&ok, 16);
        else if (nome.startsWith(QLatin1Char('#')))
            codigo = nome.mid(1).toUInt(&ok, 10);
        else if (const auto it = entidadesNomeadas().constFind(nome); it != entidadesNomeadas().constEnd()) {
            codigo = *it;
            ok = true;
        }
        if (ok && codigo > 0 && codigo <= 0x10FFFF) {
            const char32_t ponto = codigo;
            saida.append(QString::fromUcs4(&ponto, 1));
            i = fim + 1;
        } else {
            saida.append(c);
            ++i;
        }
    }
    return saida;
}

void preencheRegistro(const QString& bloco, TXMLCadastro& cadastro, const CidadePorIbge& cidadePorIbge)
{
    const auto valor = [&bloco](const char* tag) { return GetValueTag(QLatin1String(tag), bloco); };
    const auto decodificado = [&valor](const char* tag) { return decodificaEntidadesHtml(valor(tag)); };

    cadastro.SituacaoCadastro = valor("cSit");
    cadastro.Nome = decodificado("xNome");
    cadastro.Fantasia = decodificado("xFant");
    cadastro.CNPJ = valor("CNPJ");
    cadastro.IE = valor("IE");
    cadastro.Endereco = decodificado("xLgr");
    const QString complemento = decodificado("xCpl");
    if (!complemento.isEmpty())
        cadastro.Endereco += QStringLiteral(", ") + complemento;
    cadastro.Numero = valor("nro");
    cadastro.Bairro = decodificado("xBairro");
    cadastro.UF = valor("UF");
    if (FindString(bloco, QStringLiteral("<xMun>")))
        cadastro.Cidade = decodificado("xMun");
    if ((cadastro.Cidade.isEmpty() || cadastro.Cidade == QLatin1String("-"))
        && FindString(bloco, QStringLiteral("<cMun>")) && cidadePorIbge)
        cadastro.Cidade = cidadePorIbge(valor("cMun"), cadastro.UF);
    cadastro.CEP = SoNumeros(valor("CEP"));
    cadastro.RegimeApuracao = valor("xRegApur");
    cadastro.CNAE = valor("CNAE");
}

QStringList blocosInfCad(const QString& resposta)
{
    static const QString abre = QStringLiteral("<infCad>");
    static const QString fecha = QStringLiteral("</infCad>");
    QStringList blocos;
    qsizetype de = resposta.indexOf(abre);
    while (de >= 0) {
        const qsizetype ate = resposta.indexOf(fecha, de);
        if (ate < 0)
            break;
        blocos.append(resposta.mid(de, ate + fecha.size() - de));
        de = resposta.indexOf(abre, ate);
    }
    return blocos;
}

} // namespace rot::sefaz
