#pragma once
// An exact decimal number for money, weights, volumes and capacities: a 128-bit
// integer mantissa and a scale (digits after the point), up to 38 significant digits.
// It compares by value (12.5 == 12.500) and its text is canonical (12.5). A QVariant
// carries it (Q_DECLARE_METATYPE below) and QVariant's toString() gives toString().
// No implicit double: the one conversion is named.
#include <compare>
#include <optional>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace rot
{

class Decimal
{
public:
    static constexpr int maxDigitos = 38;

    Decimal() = default;
    Decimal(qlonglong inteiro) // NOLINT: every integer is a decimal
        : mantissa_(inteiro)
    {
    }

    // "-12.345", "+0.5", ".5", "7.", "0012" (PostgreSQL's NUMERIC text and the like).
    // Not-a-number, infinities, exponents, blanks and more than 38 significant digits
    // give nothing: the caller refuses them.
    static std::optional<Decimal> parse(QStringView texto);
    static std::optional<Decimal> parse(const QByteArray& texto);
    // Throws rot::Error naming the text when it is not an exact decimal.
    static Decimal deTexto(const QString& texto);

    // An integer, a Decimal or text of one in a QVariant; nothing for anything else
    // (doubles included: their digits are not the stored ones).
    static std::optional<Decimal> deVariant(const QVariant& valor);

    // The places it was read or computed with (12.500 has 3).
    int escala() const { return escala_; }
    bool negativo() const { return mantissa_ < 0; }
    bool zero() const { return mantissa_ == 0; }

    // Half away from zero to `casas` places (2.675 -> 2.68, -0.005 -> -0.01); more
    // places than it has keep the value and take the new scale.
    Decimal arredondado(int casas) const;

    // Exact; rot::Error when the result does not fit in 38 digits.
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;
    Decimal operator-() const;

    friend bool operator==(const Decimal& a, const Decimal& b) { return compara(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
    {
        return compara(a, b) <=> 0;
    }
    // Explicit for QMetaType, which looks for operator< itself.
    friend bool operator<(const Decimal& a, const Decimal& b) { return compara(a, b) < 0; }

    // Canonical: "." and the fewest places that hold the value ("-1234.5" for
    // -1234.500, "10" for 10.00), no grouping, "0.5" not ".5".
    QString toString() const;
    // Rounded (half away from zero) to exactly `casas` places.
    QString toString(int casas) const;

    // The nearest double, for file formats that store numbers as doubles (spreadsheet
    // cells). Never for arithmetic or comparison.
    double paraDoubleAproximado() const;

private:
    Decimal(__int128 mantissa, int escala)
        : mantissa_(mantissa)
        , escala_(escala)
    {
    }
    template <typename Char> static std::optional<Decimal> parseCaracteres(const Char* p, qsizetype n);
    static int compara(const Decimal& a, const Decimal& b);
    Decimal comEscala(int escala) const; // more places, same value; throws on overflow
    QString textoNaEscala() const; // every place of escala_, trailing zeros too

    __int128 mantissa_ = 0;
    int escala_ = 0;
};

// Whether a QVariant holds a Decimal.
bool ehDecimal(const QVariant& valor);

} // namespace rot

Q_DECLARE_METATYPE(rot::Decimal)
