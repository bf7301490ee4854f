#include "common/planilha/ArquivoComposto.h"

#include "common/Error.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <vector>

namespace rot::biff
{

namespace
{

constexpr std::uint32_t TamanhoSetor = 512;
constexpr std::uint32_t EntradasPorSetor = TamanhoSetor / 4;
constexpr std::uint32_t LimiteMiniStream = 4096;
constexpr std::uint32_t DifatNoCabecalho = 109;
// Special sector numbers of the allocation table.
constexpr std::uint32_t SetorDifat = 0xFFFFFFFC;
constexpr std::uint32_t SetorFat = 0xFFFFFFFD;
constexpr std::uint32_t FimDeCadeia = 0xFFFFFFFE;
constexpr std::uint32_t SetorLivre = 0xFFFFFFFF;
constexpr std::uint32_t SemEntrada = 0xFFFFFFFF;

void poe16(QByteArray& b, std::uint32_t pos, std::uint16_t v)
{
    b[pos] = static_cast<char>(v & 0xFF);
    b[pos + 1] = static_cast<char>(v >> 8);
}

void poe32(QByteArray& b, std::uint32_t pos, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t setoresPara(std::uint64_t bytes)
{
    return static_cast<std::uint32_t>((bytes + TamanhoSetor - 1) / TamanhoSetor);
}

// One 128-byte directory entry.
void entradaDiretorio(QByteArray& b, std::uint32_t pos, const QString& nome, std::uint8_t tipo,
    std::uint32_t filho, std::uint32_t inicio, std::uint32_t tamanho)
{
    for (int i = 0; i < nome.size(); ++i)
        poe16(b, pos + 2 * i, nome[i].unicode());
    poe16(b, pos + 64, static_cast<std::uint16_t>((nome.size() + 1) * 2));
    b[pos + 66] = static_cast<char>(tipo);
    b[pos + 67] = 1; // black: a one-node tree is trivially balanced
    poe32(b, pos + 68, SemEntrada);
    poe32(b, pos + 72, SemEntrada);
    poe32(b, pos + 76, filho);
    poe32(b, pos + 116, inicio);
    poe32(b, pos + 120, tamanho);
}

} // namespace

QByteArray montaArquivoComposto(QByteArray workbook)
{
    if (static_cast<std::uint64_t>(workbook.size()) > 0x7FFFFFFFu)
        throw Error(
            QStringLiteral("Planilha grande demais para o formato xls"), QStringLiteral("planilha xls"));
    if (workbook.size() < static_cast<qsizetype>(LimiteMiniStream))
        workbook.append(QByteArray(LimiteMiniStream - workbook.size(), '\0'));
    const auto tamanhoFluxo = static_cast<std::uint32_t>(workbook.size());

    // Sectors: the allocation table (FAT), its overflow index (DIFAT) past the 109
    // entries of the header, one directory sector, then the stream.
    const std::uint32_t setoresFluxo = setoresPara(tamanhoFluxo);
    std::uint32_t setoresFat = 1;
    std::uint32_t setoresDifat = 0;
    for (;;) {
        setoresDifat = setoresFat > DifatNoCabecalho
            ? (setoresFat - DifatNoCabecalho + EntradasPorSetor - 2) / (EntradasPorSetor - 1)
            : 0;
        const std::uint32_t total = setoresFat + setoresDifat + 1 + setoresFluxo;
        const std::uint32_t necessarios = (total + EntradasPorSetor - 1) / EntradasPorSetor;
        if (necessarios <= setoresFat)
            break;
        setoresFat = necessarios;
    }
    const std::uint32_t primeiroDifat = setoresFat;
    const std::uint32_t setorDiretorio = setoresFat + setoresDifat;
    const std::uint32_t primeiroFluxo = setorDiretorio + 1;
    const std::uint32_t totalSetores = primeiroFluxo + setoresFluxo;

    QByteArray arquivo(static_cast<qsizetype>(TamanhoSetor) * (1 + totalSetores), '\0');
    auto inicioSetor = [](std::uint32_t setor) { return TamanhoSetor * (setor + 1); };

    // Header.
    static const unsigned char assinatura[] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
    std::memcpy(arquivo.data(), assinatura, sizeof assinatura);
    poe16(arquivo, 24, 0x003E); // minor version
    poe16(arquivo, 26, 0x0003); // major version 3
    poe16(arquivo, 28, 0xFFFE); // little-endian
    poe16(arquivo, 30, 9); // 2^9 = 512-byte sectors
    poe16(arquivo, 32, 6); // 2^6 = 64-byte mini sectors
    poe32(arquivo, 44, setoresFat);
    poe32(arquivo, 48, setorDiretorio);
    poe32(arquivo, 56, LimiteMiniStream);
    poe32(arquivo, 60, FimDeCadeia); // no mini FAT
    poe32(arquivo, 64, 0);
    poe32(arquivo, 68, setoresDifat ? primeiroDifat : FimDeCadeia);
    poe32(arquivo, 72, setoresDifat);
    for (std::uint32_t i = 0; i < DifatNoCabecalho; ++i)
        poe32(arquivo, 76 + 4 * i, i < setoresFat ? i : SetorLivre);

    // DIFAT sectors: 127 FAT sector numbers each, the last slot links to the next one.
    for (std::uint32_t d = 0; d < setoresDifat; ++d) {
        const std::uint32_t base = inicioSetor(primeiroDifat + d);
        for (std::uint32_t i = 0; i < EntradasPorSetor - 1; ++i) {
            const std::uint32_t fat = DifatNoCabecalho + d * (EntradasPorSetor - 1) + i;
            poe32(arquivo, base + 4 * i, fat < setoresFat ? fat : SetorLivre);
        }
        poe32(arquivo, base + 4 * (EntradasPorSetor - 1),
            d + 1 < setoresDifat ? primeiroDifat + d + 1 : FimDeCadeia);
    }

    // FAT.
    std::vector<std::uint32_t> fat(static_cast<std::size_t>(setoresFat) * EntradasPorSetor, SetorLivre);
    for (std::uint32_t s = 0; s < setoresFat; ++s)
        fat[s] = SetorFat;
    for (std::uint32_t s = 0; s < setoresDifat; ++s)
        fat[primeiroDifat + s] = SetorDifat;
    fat[setorDiretorio] = FimDeCadeia;
    for (std::uint32_t s = 0; s < setoresFluxo; ++s)
        fat[primeiroFluxo + s] = s + 1 < setoresFluxo ? primeiroFluxo + s + 1 : FimDeCadeia;
    for (std::size_t i = 0; i < fat.size(); ++i)
        poe32(arquivo, inicioSetor(0) + static_cast<std::uint32_t>(4 * i), fat[i]);

    // Directory: the root storage (no mini stream) and the Workbook stream as its only
    // child; the two spare entries of the sector stay empty.
    const std::uint32_t diretorio = inicioSetor(setorDiretorio);
    entradaDiretorio(arquivo, diretorio, QStringLiteral("Root Entry"), 5, 1, FimDeCadeia, 0);
    entradaDiretorio(
        arquivo, diretorio + 128, QStringLiteral("Workbook"), 2, SemEntrada, primeiroFluxo, tamanhoFluxo);
    for (std::uint32_t vazia = 2; vazia < 4; ++vazia) {
        const std::uint32_t pos = diretorio + 128 * vazia;
        poe32(arquivo, pos + 68, SemEntrada);
        poe32(arquivo, pos + 72, SemEntrada);
        poe32(arquivo, pos + 76, SemEntrada);
    }

    std::memcpy(arquivo.data() + inicioSetor(primeiroFluxo), workbook.constData(), workbook.size());
    return arquivo;
}

} // namespace rot::biff
