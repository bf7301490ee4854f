#include "common/Windows1252.h"

namespace rot
{

namespace
{

// Unicode of the bytes 0x80 to 0x9F; 0 where the code page leaves the byte undefined.
// Everywhere else a byte is its Latin-1 character.
constexpr char16_t faixa80[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, // 88-8F
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178, // 98-9F
};

char byteDe(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (faixa80[i] == c)
            return char(0x80 + i);
    return '?';
}

} // namespace

QByteArray ParaWindows1252(QStringView texto)
{
    QByteArray out(texto.size(), Qt::Uninitialized);
    char* saida = out.data();
    for (const QChar c : texto)
        *saida++ = byteDe(c.unicode());
    return out;
}

QString DeWindows1252(const char* bytes, qsizetype tamanho)
{
    QString out(tamanho, Qt::Uninitialized);
    QChar* saida = out.data();
    for (qsizetype i = 0; i < tamanho; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0)
            c = faixa80[b - 0x80] != 0 ? faixa80[b - 0x80] : char16_t(0xFFFD);
        saida[i] = QChar(c);
    }
    return out;
}

} // namespace rot
