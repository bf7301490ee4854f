#include "export/FormatoNumerico.h"

#include "common/Configuracao.h"
#include "common/TextoValor.h"


namespace rot {

namespace {

// The value as decimal text: integers and Decimals (NUMERIC columns) exactly, doubles
// with the 15 significant digits a double holds (so 2.675 stays 2.675 and rounds as a
// decimal does).
QString textoDecimal(const QVariant& valor)
{
    if (ehDecimal(valor))
        return valor.value<Decimal>().toString();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return valor.toString();
    case QMetaType::QString:
        return valor.toString().trimmed();
    default:
        return QString::number(valor.toDouble(), 'g', 15);
    }
}

// Adds one unit to the last digit of a string of digits ("199" -> "200", "99" -> "100").
QString somaUm(QString digitos)
{
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        if (digitos[i] != u'9') {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return digitos;
        }
        digitos[i] = u'0';
    }
    return u'1' + digitos;
}

} // namespace

QLocale LocaleRegional() { return QLocale(configuracao(QStringLiteral("locale"), QLocale::system().name())); }

QString FormataDecimal(const QVariant& valor, int inteiros, int casas, bool milhar, const QLocale& locale)
{
    QString texto = valor.isNull() ? QStringLiteral("0") : textoDecimal(valor);
    bool negativo = false;
    if (texto.startsWith(u'-') || texto.startsWith(u'+')) {
        negativo = texto.startsWith(u'-');
        texto.remove(0, 1);
    }
    int expoente = 0;
    const qsizetype e = texto.indexOf(u'e', 0, Qt::CaseInsensitive);
    if (e >= 0) {
        expoente = texto.mid(e + 1).toInt();
        texto.truncate(e);
    }
    qsizetype ponto = texto.indexOf(u'.');
    QString digitos = texto;
    if (ponto >= 0)
        digitos.remove(ponto, 1);
    else
        ponto = texto.size();
    for (const QChar c : digitos)
        if (!c.isDigit())
            return FormataDecimal(QVariant(), inteiros, casas, milhar, locale); // not a number: as 0
    ponto += expoente;
    if (ponto < 0) {
        digitos.prepend(QString(-ponto, u'0'));
        ponto = 0;
    }
    if (ponto > digitos.size())
        digitos.append(QString(ponto - digitos.size(), u'0'));

    QString parteInteira = digitos.left(ponto);
    QString fracao = digitos.mid(ponto);
    if (fracao.size() > casas) {
        const bool sobe = fracao.at(casas) >= u'5';
        fracao.truncate(casas);
        if (sobe) {
            const QString soma = somaUm(parteInteira + fracao);
            parteInteira = soma.left(soma.size() - casas);
            fracao = soma.right(casas);
        }
    } else {
        fracao.append(QString(casas - fracao.size(), u'0'));
    }

    while (parteInteira.size() > 1 && parteInteira.startsWith(u'0'))
        parteInteira.remove(0, 1);
    if (parteInteira == u"0")
        parteInteira.clear();
    if (parteInteira.size() < inteiros)
        parteInteira.prepend(QString(inteiros - parteInteira.size(), u'0'));
    if (milhar)
        for (qsizetype i = parteInteira.size() - 3; i > 0; i -= 3)
            parteInteira.insert(i, locale.groupSeparator());

    bool zero = true;
    for (const QChar c : parteInteira + fracao)
        zero = zero && (c == u'0' || !c.isDigit());
    QString out = (negativo && !zero) ? QStringLiteral("-") : QString();
    out += parteInteira;
    if (casas > 0)
        out += locale.decimalPoint() + fracao;
    return out;
}

QString TextoCelula(const QVariant& valor, const QLocale& locale)
{
    return textoValor(valor, FormatoColuna::Texto, locale);
}

} // namespace rot
