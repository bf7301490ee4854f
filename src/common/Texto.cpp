#include "common/Texto.h"

namespace rot
{

QString SoNumeros(const QString& texto)
{
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

QString RemoveAcentos(const QString& texto, bool removeEspeciais)
{
    // Applied in this order, each over the whole text.
    static const struct {
        const char16_t* de;
        char16_t para;
    } trocas[] = {
        { u"áàãâä", u'a' },
        { u"ÁÀÃÂÄ", u'A' },
        { u"éè", u'e' },
        { u"ÉÈ", u'E' },
        { u"íì", u'i' },
        { u"ÍÌ", u'I' },
        { u"óòöõô", u'o' },
        { u"ÓÒÖÕÔ", u'O' },
        { u"úùü", u'u' },
        { u"ÚÙÜ", u'U' },
        { u"ç", u'c' },
        { u"Ç", u'C' },
        { u"ñ", u'n' },
        { u"Ñ", u'N' },
    };
    static const QString especiais = QStringLiteral("<>!@#$%¨&*()_+={}[]?;:,|\"~^´`æÆø£Øƒªº¿®½¼ßµþýÝ");

    QString out = texto;
    for (const auto& troca : trocas)
        for (const char16_t* c = troca.de; *c; ++c)
            out.replace(QChar(*c), QChar(troca.para));
    if (removeEspeciais)
        for (const QChar c : especiais)
            out.remove(c);
    return out;
}

QString Espacos(int quantidade)
{
    return quantidade > 0 ? QString(quantidade, u' ') : QString();
}

QString TrocaCaractere(const QString& texto, QChar de, QChar para)
{
    QString out = texto;
    return out.replace(de, para);
}

QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo)
{
    if (antigo.isEmpty())
        return texto;
    QString out = texto;
    return out.replace(antigo, novo); // QString::replace scans left to right, never rescans
}

QString PreencheEsquerda(const QString& texto, int largura, QChar preenchimento)
{
    if (largura <= 0)
        return {};
    QString out = texto;
    if (out.size() < largura)
        out.prepend(QString(largura - out.size(), preenchimento));
    return out.left(largura);
}

QString PreencheDireita(const QString& texto, int largura, QChar preenchimento)
{
    if (largura <= 0)
        return {};
    QString out = texto;
    if (out.size() < largura)
        out.append(QString(largura - out.size(), preenchimento));
    return out.left(largura);
}

QVariant Nvl(const QVariant& a, const QVariant& b)
{
    return a.isNull() ? b : a;
}

} // namespace rot
