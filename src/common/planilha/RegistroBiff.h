#pragma once
// Little-endian building blocks of a BIFF8 workbook stream: record bodies and the
// stream of [type, length, body] records.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace rot::biff
{

// Largest record body; longer content continues in CONTINUE records.
constexpr int TamanhoMaximoRegistro = 8224;

// The body of one record.
class Dados
{
public:
    Dados& u8(std::uint8_t valor);
    Dados& u16(std::uint16_t valor);
    Dados& u32(std::uint32_t valor);
    Dados& f64(double valor);
    Dados& bytes(const QByteArray& valor);
    // Characters with the one-byte-per-character form when every one fits (high byte 0).
    Dados& caracteres(const QString& texto, bool compactado);
    // ShortXLUnicodeString: count in one byte (sheet and font names).
    Dados& textoCurto(const QString& texto);
    // XLUnicodeString: count in two bytes (number formats).
    Dados& texto(const QString& texto);

    int tamanho() const { return static_cast<int>(bytes_.size()); }
    const QByteArray& conteudo() const { return bytes_; }

private:
    QByteArray bytes_;
};

// True when every character has a high byte of 0, so the text can be stored one byte each.
bool cabeEmUmByte(const QString& texto);

class Fluxo
{
public:
    // Position at which the next record's header will start.
    std::uint32_t posicao() const { return static_cast<std::uint32_t>(bytes_.size()); }
    void registro(std::uint16_t tipo, const Dados& dados);
    void registro(std::uint16_t tipo) { registro(tipo, Dados()); }
    // Overwrites four bytes already written (stream offsets known only later).
    void corrigeU32(std::uint32_t posicao, std::uint32_t valor);
    QByteArray& bytes() { return bytes_; }

private:
    QByteArray bytes_;
};

} // namespace rot::biff
