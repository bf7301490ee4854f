#include "common/planilha/RegistroBiff.h"

#include "common/Error.h"

#include <algorithm>
#include <cstring>

namespace rot::biff
{

namespace
{

template <typename T> void acrescenta(QByteArray& destino, T valor)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        destino.append(static_cast<char>((valor >> (8 * i)) & 0xFF));
}

} // namespace

bool cabeEmUmByte(const QString& texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

Dados& Dados::u8(std::uint8_t valor)
{
    bytes_.append(static_cast<char>(valor));
    return *this;
}

Dados& Dados::u16(std::uint16_t valor)
{
    acrescenta(bytes_, valor);
    return *this;
}

Dados& Dados::u32(std::uint32_t valor)
{
    acrescenta(bytes_, valor);
    return *this;
}

Dados& Dados::f64(double valor)
{
    std::uint64_t bits;
    std::memcpy(&bits, &valor, sizeof bits);
    acrescenta(bytes_, bits);
    return *this;
}

Dados& Dados::bytes(const QByteArray& valor)
{
    bytes_.append(valor);
    return *this;
}

Dados& Dados::caracteres(const QString& texto, bool compactado)
{
    for (QChar c : texto) {
        if (compactado)
            u8(static_cast<std::uint8_t>(c.unicode()));
        else
            u16(c.unicode());
    }
    return *this;
}

Dados& Dados::textoCurto(const QString& texto)
{
    const bool compactado = cabeEmUmByte(texto);
    u8(static_cast<std::uint8_t>(texto.size())).u8(compactado ? 0 : 1);
    return caracteres(texto, compactado);
}

Dados& Dados::texto(const QString& texto)
{
    const bool compactado = cabeEmUmByte(texto);
    u16(static_cast<std::uint16_t>(texto.size())).u8(compactado ? 0 : 1);
    return caracteres(texto, compactado);
}

void Fluxo::registro(std::uint16_t tipo, const Dados& dados)
{
    // Callers split long content themselves; a longer body would make a corrupt file.
    if (dados.tamanho() > TamanhoMaximoRegistro)
        throw Error(QStringLiteral("Registro BIFF 0x%1 de %2 bytes excede o limite")
                        .arg(tipo, 4, 16, QLatin1Char('0'))
                        .arg(dados.tamanho()),
            QStringLiteral("planilha xls"));
    acrescenta(bytes_, tipo);
    acrescenta(bytes_, static_cast<std::uint16_t>(dados.tamanho()));
    bytes_.append(dados.conteudo());
}

void Fluxo::corrigeU32(std::uint32_t posicao, std::uint32_t valor)
{
    for (int i = 0; i < 4; ++i)
        bytes_[posicao + i] = static_cast<char>((valor >> (8 * i)) & 0xFF);
}

} // namespace rot::biff
