#include "common/FormatoRegional.h"

#include "common/Configuracao.h"
#include "common/TextoValor.h"

namespace rot
{

namespace
{

Decimal numeroDoValor(const QVariant& valor)
{
    if (valor.isNull())
        return Decimal(0);
    if (valor.typeId() == QMetaType::QString) {
        const QString texto = valor.toString().trimmed();
        return Decimal::parse(QStringView(texto)).value_or(Decimal(0));
    }
    return decimalDoValor(valor).value_or(Decimal(0));
}

} // namespace

QLocale LocaleRegional()
{
    const QString nome = configuracao(QStringLiteral("locale"));
    return nome.isEmpty() ? QLocale(QLocale::Portuguese, QLocale::Brazil) : QLocale(nome);
}

QString FormataDecimal(const QVariant& valor, int inteiros, int casas, bool milhar, const QLocale& locale)
{
    const QString texto = numeroDoValor(valor).toString(casas); // rounded; "-" only when a digit remains
    const bool negativo = texto.startsWith(u'-');
    const QStringView semSinal = QStringView(texto).mid(negativo ? 1 : 0);
    const qsizetype ponto = semSinal.indexOf(u'.');
    QString inteira = (ponto < 0 ? semSinal : semSinal.left(ponto)).toString();
    if (inteira == u"0")
        inteira.clear(); // the pattern's zero digits say how many stay
    if (inteira.size() < inteiros)
        inteira.prepend(QString(inteiros - inteira.size(), u'0'));
    if (milhar)
        for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
            inteira.insert(i, locale.groupSeparator());
    QString out = negativo ? QStringLiteral("-") : QString();
    out += inteira;
    if (casas > 0)
        out += locale.decimalPoint() + semSinal.mid(ponto + 1).toString();
    return out;
}

} // namespace rot
