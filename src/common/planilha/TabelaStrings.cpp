#include "common/planilha/TabelaStrings.h"

#include <algorithm>
#include <vector>

namespace rot::biff
{

namespace
{

constexpr std::uint16_t SST = 0x00FC;
constexpr std::uint16_t CONTINUE = 0x003C;
constexpr std::uint16_t EXTSST = 0x00FF;
constexpr int CabecalhoRegistro = 4;

struct Balde {
    std::uint32_t posicaoNoFluxo; // where the bucket's first string starts
    std::uint16_t posicaoNoRegistro; // the same, counted from its record's header
};

// Fills SST and CONTINUE bodies up to the record limit. A string's count and flags never
// leave their record without the first character; a string cut between records goes on
// in the next one after a repeated flags byte.
class Escritor
{
public:
    Escritor(Fluxo& fluxo, std::uint32_t referencias, std::uint32_t unicos)
        : fluxo_(fluxo)
    {
        atual_.u32(referencias).u32(unicos);
    }

    std::uint32_t livre() const { return TamanhoMaximoRegistro - atual_.tamanho(); }

    Balde posicaoAtual() const
    {
        const auto noRegistro = static_cast<std::uint16_t>(CabecalhoRegistro + atual_.tamanho());
        return Balde { fluxo_.posicao() + noRegistro, noRegistro };
    }

    void fecha()
    {
        fluxo_.registro(primeiro_ ? SST : CONTINUE, atual_);
        primeiro_ = false;
        atual_ = Dados();
    }

    // Moves to a new record when the count, the flags and one character do not fit.
    void comecaString(bool compactado)
    {
        if (livre() < (compactado ? 4u : 5u))
            fecha();
    }

    void escreveString(const QString& texto, bool compactado)
    {
        const int largura = compactado ? 1 : 2;
        atual_.u16(static_cast<std::uint16_t>(texto.size())).u8(compactado ? 0x00 : 0x01);
        qsizetype feitos = 0;
        while (feitos < texto.size()) {
            qsizetype cabem = livre() / largura;
            if (cabem == 0) {
                fecha();
                atual_.u8(compactado ? 0x00 : 0x01);
                cabem = livre() / largura;
            }
            const qsizetype parte = std::min(cabem, texto.size() - feitos);
            atual_.caracteres(texto.mid(feitos, parte), compactado);
            feitos += parte;
        }
    }

private:
    Fluxo& fluxo_;
    Dados atual_;
    bool primeiro_ = true;
};

} // namespace

void escreveTabelaStrings(Fluxo& fluxo, const QStringList& textos, std::uint32_t referencias)
{
    const auto unicos = static_cast<std::uint32_t>(textos.size());
    // EXTSST holds at most 128 buckets of at least 8 strings each.
    const std::uint32_t porBalde = std::max<std::uint32_t>(8, (unicos + 127) / 128);
    std::vector<Balde> baldes;

    Escritor escritor(fluxo, referencias, unicos);
    for (std::uint32_t i = 0; i < unicos; ++i) {
        const QString& texto = textos[static_cast<qsizetype>(i)];
        const bool compactado = cabeEmUmByte(texto);
        escritor.comecaString(compactado);
        if (i % porBalde == 0)
            baldes.push_back(escritor.posicaoAtual());
        escritor.escreveString(texto, compactado);
    }
    escritor.fecha();

    Dados extsst;
    extsst.u16(static_cast<std::uint16_t>(porBalde));
    for (const Balde& balde : baldes)
        extsst.u32(balde.posicaoNoFluxo).u16(balde.posicaoNoRegistro).u16(0);
    fluxo.registro(EXTSST, extsst);
}

} // namespace rot::biff
