#include "common/Decimal.h"

#include "common/Error.h"

#include <QByteArray>

namespace rot
{

namespace
{

using int128 = __int128;

// 10^38 < 2^127: every power up to maxDigitos fits.
int128 potencia10(int n)
{
    int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

int128 absoluto(int128 v)
{
    return v < 0 ? -v : v;
}

const int128 limite = potencia10(Decimal::maxDigitos); // mantissas stay below it

QByteArray digitos(int128 v)
{
    if (v == 0)
        return QByteArrayLiteral("0");
    QByteArray out;
    for (int128 a = absoluto(v); a > 0; a /= 10)
        out.prepend(char('0' + int(a % 10)));
    return out;
}

[[noreturn]] void estouro(const char* operacao)
{
    throw Error(QStringLiteral("Valor decimal excede %1 dígitos (%2)")
                    .arg(Decimal::maxDigitos)
                    .arg(QLatin1String(operacao)));
}

// Registers the text conversion once, so QVariant::toString() of a Decimal is exact.
const bool registrado = [] {
    QMetaType::registerConverter<Decimal, QString>([](const Decimal& d) { return d.toString(); });
    return true;
}();

} // namespace

template <typename Char> std::optional<Decimal> Decimal::parseCaracteres(const Char* p, qsizetype n)
{
    qsizetype i = 0;
    bool negativo = false;
    if (i < n && (p[i] == Char('-') || p[i] == Char('+')))
        negativo = p[i++] == Char('-');
    QByteArray inteira;
    QByteArray fracao;
    bool ponto = false;
    for (; i < n; ++i) {
        const auto c = p[i];
        if (c >= Char('0') && c <= Char('9'))
            (ponto ? fracao : inteira).append(char(c));
        else if (c == Char('.') && !ponto)
            ponto = true;
        else
            return std::nullopt; // NaN, Infinity, exponents, blanks, separators
    }
    if (inteira.isEmpty() && fracao.isEmpty())
        return std::nullopt;
    // Leading zeros carry nothing; trailing fraction zeros are dropped only when the
    // value would not fit with them.
    qsizetype z = 0;
    while (z < inteira.size() && inteira[z] == '0')
        ++z;
    inteira.remove(0, z);
    const auto significativos = [&] {
        const QByteArray todos = inteira + fracao;
        qsizetype zeros = 0;
        while (zeros < todos.size() && todos[zeros] == '0')
            ++zeros;
        return todos.size() - zeros;
    };
    while ((significativos() > maxDigitos || fracao.size() > maxDigitos) && fracao.endsWith('0'))
        fracao.chop(1);
    if (significativos() > maxDigitos || fracao.size() > maxDigitos)
        return std::nullopt;
    int128 m = 0;
    for (const char c : inteira + fracao)
        m = m * 10 + (c - '0');
    return Decimal(negativo ? -m : m, int(fracao.size()));
}

std::optional<Decimal> Decimal::parse(QStringView texto)
{
    return parseCaracteres(texto.utf16(), texto.size());
}

std::optional<Decimal> Decimal::parse(const QByteArray& texto)
{
    return parseCaracteres(texto.constData(), texto.size());
}

Decimal Decimal::deTexto(const QString& texto)
{
    const auto d = parse(QStringView(texto));
    if (!d)
        throw Error(QStringLiteral("Valor numérico não suportado: \"%1\"").arg(texto));
    return *d;
}

std::optional<Decimal> Decimal::deVariant(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return Decimal(valor.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Decimal(int128(valor.toULongLong()), 0);
    case QMetaType::QString:
        return parse(QStringView(valor.toString()).trimmed());
    default:
        if (ehDecimal(valor))
            return valor.value<Decimal>();
        return std::nullopt;
    }
}

bool ehDecimal(const QVariant& valor)
{
    return valor.metaType() == QMetaType::fromType<Decimal>();
}

Decimal Decimal::comEscala(int escala) const
{
    if (escala <= escala_)
        return *this;
    if (escala > maxDigitos)
        estouro("escala");
    const int128 fator = potencia10(escala - escala_);
    if (absoluto(mantissa_) >= limite / fator)
        estouro("escala");
    return Decimal(mantissa_ * fator, escala);
}

Decimal Decimal::arredondado(int casas) const
{
    casas = qMax(0, casas);
    if (casas >= escala_)
        return comEscala(casas);
    const int128 fator = potencia10(escala_ - casas);
    int128 q = mantissa_ / fator;
    const int128 resto = absoluto(mantissa_ % fator);
    if (resto * 2 >= fator) // half away from zero
        q += mantissa_ < 0 ? -1 : 1;
    return Decimal(q, casas);
}

Decimal Decimal::operator+(const Decimal& o) const
{
    const int escala = qMax(escala_, o.escala_);
    const Decimal a = comEscala(escala);
    const Decimal b = o.comEscala(escala);
    const int128 soma = a.mantissa_ + b.mantissa_; // both below 10^38: no overflow of 128 bits
    if (absoluto(soma) >= limite)
        estouro("soma");
    return Decimal(soma, escala);
}

Decimal Decimal::operator-() const
{
    return Decimal(-mantissa_, escala_);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    return *this + (-o);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    int128 produto = 0;
    if (__builtin_mul_overflow(mantissa_, o.mantissa_, &produto) || absoluto(produto) >= limite
        || escala_ + o.escala_ > maxDigitos)
        estouro("produto");
    return Decimal(produto, escala_ + o.escala_);
}

int Decimal::compara(const Decimal& a, const Decimal& b)
{
    // Integer parts first, then the fractions at the larger scale: value = i + f/10^s
    // with f of the value's sign, so neither step can overflow.
    const int128 ia = a.mantissa_ / potencia10(a.escala_);
    const int128 ib = b.mantissa_ / potencia10(b.escala_);
    if (ia != ib)
        return ia < ib ? -1 : 1;
    const int escala = qMax(a.escala_, b.escala_);
    const int128 fa = (a.mantissa_ % potencia10(a.escala_)) * potencia10(escala - a.escala_);
    const int128 fb = (b.mantissa_ % potencia10(b.escala_)) * potencia10(escala - b.escala_);
    return fa == fb ? 0 : (fa < fb ? -1 : 1);
}

QString Decimal::toString() const
{
    // Canonical: the fewest places that hold the value ("12.500" -> "12.5", "10.0000"
    // -> "10"), so one value has one text whatever scale the server gave it.
    int128 m = mantissa_;
    int escala = escala_;
    while (escala > 0 && m % 10 == 0) {
        m /= 10;
        --escala;
    }
    return Decimal(m, escala).textoNaEscala();
}

QString Decimal::textoNaEscala() const
{
    QByteArray d = digitos(mantissa_);
    if (escala_ > 0) {
        if (d.size() <= escala_)
            d.prepend(QByteArray(escala_ - d.size() + 1, '0'));
        d.insert(d.size() - escala_, '.');
    }
    if (mantissa_ < 0)
        d.prepend('-');
    return QString::fromLatin1(d);
}

QString Decimal::toString(int casas) const
{
    casas = qMax(0, casas);
    const Decimal r = arredondado(qMin(casas, escala_));
    QString texto = r.textoNaEscala();
    if (casas > r.escala_) // padded as text: no overflow for wide values
        texto += (r.escala_ == 0 ? QStringLiteral(".") : QString()) + QString(casas - r.escala_, u'0');
    return texto;
}

double Decimal::paraDoubleAproximado() const
{
    return toString().toLatin1().toDouble();
}

} // namespace rot
