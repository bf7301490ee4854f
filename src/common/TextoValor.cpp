#include "common/TextoValor.h"

#include <QDate>
#include <QDateTime>

namespace rot
{

namespace
{

bool flutuante(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// Exact digits with the locale's decimal separator, no grouping.
QString comSeparadorDecimal(const QString& texto, const QLocale& locale)
{
    QString out = texto;
    const qsizetype ponto = out.indexOf(u'.');
    if (ponto >= 0)
        out.replace(ponto, 1, locale.decimalPoint());
    if (out.startsWith(u'-'))
        out.replace(0, 1, locale.negativeSign());
    return out;
}

} // namespace

QString formatoExibicao(FormatoColuna formato)
{
    switch (formato) {
    case FormatoColuna::Decimal2:
        return QStringLiteral("##,##0.00");
    case FormatoColuna::Inteiro:
        return QStringLiteral("##,##0");
    default:
        return {};
    }
}

QString formataNumero(const Decimal& valor, int casas, const QLocale& locale)
{
    const QString texto = valor.toString(casas); // rounded; "-" only when a digit remains
    const bool negativo = texto.startsWith(u'-');
    const QString semSinal = negativo ? texto.mid(1) : texto;
    const qsizetype ponto = semSinal.indexOf(u'.');
    QString inteira = ponto < 0 ? semSinal : semSinal.left(ponto);
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, locale.groupSeparator());
    QString out = negativo ? locale.negativeSign() : QString();
    out += inteira;
    if (ponto >= 0)
        out += locale.decimalPoint() + semSinal.mid(ponto + 1);
    return out;
}

std::optional<Decimal> decimalDoValor(const QVariant& valor)
{
    if (flutuante(valor)) {
        const QString texto = QLocale::c().toString(valor.toDouble(), 'f', QLocale::FloatingPointShortest);
        return Decimal::parse(QStringView(texto)); // nothing for NaN and infinities
    }
    if (valor.typeId() == QMetaType::QString)
        return std::nullopt; // a text column stays text
    return Decimal::deVariant(valor);
}

bool valorNumerico(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return ehDecimal(valor);
    }
}

QString textoValor(const QVariant& valor, FormatoColuna formato, const QLocale& locale)
{
    if (valor.isNull())
        return {};
    if (formato == FormatoColuna::NomeArquivo) {
        const QString caminho = valor.toString();
        return caminho.mid(qMax(caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\')) + 1);
    }
    if (formato == FormatoColuna::Inteiro || formato == FormatoColuna::Decimal2) {
        if (const auto d = decimalDoValor(valor))
            return formataNumero(*d, formato == FormatoColuna::Decimal2 ? 2 : 0, locale);
    }
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        if (formato == FormatoColuna::Data || dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return comSeparadorDecimal(textoValorPrograma(valor), locale);
    default:
        if (ehDecimal(valor))
            return comSeparadorDecimal(valor.value<Decimal>().toString(), locale);
        return valor.toString();
    }
}

QString textoValorPrograma(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale::c().toString(valor.toDouble(), 'f', QLocale::FloatingPointShortest);
    default:
        if (ehDecimal(valor))
            return valor.value<Decimal>().toString();
        return valor.toString();
    }
}

} // namespace rot
