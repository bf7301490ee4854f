#include "common/planilha/PlanilhaXls.h"

#include "common/Error.h"
#include "common/planilha/ArquivoComposto.h"
#include "common/planilha/RegistroBiff.h"
#include "common/planilha/TabelaStrings.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rot
{

using biff::Dados;
using biff::Fluxo;

namespace
{

namespace registro
{
constexpr std::uint16_t EOF_
    = 0x000A,
    CALCCOUNT = 0x000C, CALCMODE = 0x000D, PRECISION = 0x000E, REFMODE = 0x000F, DELTA = 0x0010,
    ITERATION = 0x0011, PROTECT = 0x0012, PASSWORD = 0x0013, WINDOWPROTECT = 0x0019, DATEMODE = 0x0022,
    PRINTHEADERS = 0x002A, PRINTGRIDLINES = 0x002B, FONT = 0x0031, WINDOW1 = 0x003D, BACKUP = 0x0040,
    CODEPAGE = 0x0042, DEFCOLWIDTH = 0x0055, WRITEACCESS = 0x005C, SAVERECALC = 0x005F, COLINFO = 0x007D,
    GUTS = 0x0080, WSBOOL = 0x0081, GRIDSET = 0x0082, HCENTER = 0x0083, VCENTER = 0x0084, BOUNDSHEET = 0x0085,
    COUNTRY = 0x008C, HIDEOBJ = 0x008D, MMS = 0x00C1, BOOKBOOL = 0x00DA, XF = 0x00E0, INTERFACEHDR = 0x00E1,
    INTERFACEEND = 0x00E2, LABELSST = 0x00FD, TABID = 0x013D, USESELFS = 0x0160, DSF = 0x0161,
    PROT4REV = 0x01AF, REFRESHALL = 0x01B7, PROT4REVPASS = 0x01BC, DIMENSIONS = 0x0200, NUMBER = 0x0203,
    ROW = 0x0208, DEFAULTROWHEIGHT = 0x0225, WINDOW2 = 0x023E, STYLE = 0x0293, FORMAT = 0x041E, BOF = 0x0809;
}

constexpr std::uint16_t CodepageUtf16 = 1200;
constexpr std::uint16_t PaisBrasil = 55;
// Cell formats: XF 0-14 are the style XFs every workbook carries, XF 15 the default cell
// format, 16 onwards one per number format used.
constexpr std::uint16_t XfPadrao = 15;
constexpr std::uint16_t PrimeiroFormatoProprio = 164;
constexpr std::uint16_t AlturaLinhaPadrao = 255; // twips, Arial 10
constexpr int LinhasPorBloco = 32;

Dados bof(std::uint16_t tipoSubfluxo)
{
    Dados d;
    d.u16(0x0600).u16(tipoSubfluxo).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x00000006);
    return d;
}

Dados valor16(std::uint16_t valor)
{
    Dados d;
    d.u16(valor);
    return d;
}

void escreveFontes(Fluxo& fluxo)
{
    // Four identical fonts: index 4 is never used by the format, so the table must at
    // least reach index 3 before custom fonts could start.
    for (int i = 0; i < 4; ++i) {
        Dados fonte;
        fonte.u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0).textoCurto(
            QStringLiteral("Arial"));
        fluxo.registro(registro::FONT, fonte);
    }
}

void escreveFormatos(Fluxo& fluxo, const QStringList& formatos)
{
    // The eight currency and accounting formats a workbook always defines (here in the
    // Brazilian form), then ours.
    static const std::pair<std::uint16_t, const char*> embutidos[] = {
        { 5, R"("R$ "#,##0;\-"R$ "#,##0)" },
        { 6, R"("R$ "#,##0;[Red]\-"R$ "#,##0)" },
        { 7, R"("R$ "#,##0.00;\-"R$ "#,##0.00)" },
        { 8, R"("R$ "#,##0.00;[Red]\-"R$ "#,##0.00)" },
        { 42, R"(_-"R$ "* #,##0_-;\-"R$ "* #,##0_-;_-"R$ "* "-"_-;_-@_-)" },
        { 41, R"(_-* #,##0_-;\-* #,##0_-;_-* "-"_-;_-@_-)" },
        { 44, R"(_-"R$ "* #,##0.00_-;\-"R$ "* #,##0.00_-;_-"R$ "* "-"??_-;_-@_-)" },
        { 43, R"(_-* #,##0.00_-;\-* #,##0.00_-;_-* "-"??_-;_-@_-)" },
    };
    for (const auto& [indice, codigo] : embutidos) {
        Dados d;
        d.u16(indice).texto(QString::fromUtf8(codigo));
        fluxo.registro(registro::FORMAT, d);
    }
    for (qsizetype i = 1; i < formatos.size(); ++i) {
        Dados d;
        d.u16(static_cast<std::uint16_t>(PrimeiroFormatoProprio + i - 1)).texto(formatos[i]);
        fluxo.registro(registro::FORMAT, d);
    }
}

Dados xf(std::uint16_t fonte, std::uint16_t formato, bool estilo, std::uint8_t atributosUsados)
{
    Dados d;
    d.u16(fonte).u16(formato);
    d.u16(estilo ? 0xFFF5 : 0x0001); // style XF (parent none) or cell XF under style 0; locked
    d.u8(0x20); // general horizontal alignment, bottom vertical alignment
    d.u8(0).u8(0);
    d.u8(atributosUsados);
    d.u32(0).u32(0); // no borders
    d.u16(0x20C0); // default pattern colours (system foreground and background)
    return d;
}

void escreveXfs(Fluxo& fluxo, const QStringList& formatos)
{
    fluxo.registro(registro::XF, xf(0, 0, true, 0x00));
    for (std::uint16_t i = 1; i < 15; ++i)
        fluxo.registro(registro::XF, xf(i <= 2 ? 1 : i <= 4 ? 2 : 0, 0, true, 0xF4));
    fluxo.registro(registro::XF, xf(0, 0, false, 0x00));
    for (qsizetype i = 1; i < formatos.size(); ++i)
        fluxo.registro(registro::XF,
            xf(0, static_cast<std::uint16_t>(PrimeiroFormatoProprio + i - 1), false,
                0x04 /* own number format */));
}

std::uint16_t xfDoFormato(std::uint32_t formato)
{
    return static_cast<std::uint16_t>(XfPadrao + formato);
}

// Renumbers the strings in order of first use and counts the cells that use them, so
// the table holds exactly the strings the sheets show.
struct Strings {
    QStringList textos;
    std::vector<std::uint32_t> novoIndice;
    std::uint32_t referencias = 0;
};

Strings stringsUsadas(const std::vector<Planilha::Aba>& abas, const QStringList& todos)
{
    Strings s;
    s.novoIndice.assign(static_cast<std::size_t>(todos.size()), UINT32_MAX);
    for (const Planilha::Aba& aba : abas)
        for (const Planilha::Celula& c : aba.celulas) {
            if (c.tipo != Planilha::Celula::Texto)
                continue;
            ++s.referencias;
            if (s.novoIndice[c.indice] == UINT32_MAX) {
                s.novoIndice[c.indice] = static_cast<std::uint32_t>(s.textos.size());
                s.textos.append(todos[c.indice]);
            }
        }
    return s;
}

// Column width as stored: 1/256 of the default font's digit width, including the 5
// pixels of cell padding that the width shown to the user leaves out (digit width 7
// pixels for the 10-point default font). Below one character the padding shrinks.
std::uint16_t larguraArmazenada(double caracteres)
{
    const double pixels = caracteres < 1 ? std::round(caracteres * 12) : std::round(caracteres * 7) + 5;
    return static_cast<std::uint16_t>(std::min(65535.0, std::floor(pixels * 256 / 7)));
}

void escreveGlobais(Fluxo& fluxo, const std::vector<Planilha::Aba>& abas, const QStringList& formatos,
    const Strings& strings, std::vector<std::uint32_t>& posicoesDasAbas)
{
    using namespace registro;
    fluxo.registro(BOF, bof(0x0005));
    fluxo.registro(INTERFACEHDR, valor16(CodepageUtf16));
    fluxo.registro(MMS, valor16(0));
    fluxo.registro(INTERFACEEND);
    Dados acesso; // user name of the last writer: left blank, padded to the fixed size
    acesso.texto(QString());
    acesso.bytes(QByteArray(112 - acesso.tamanho(), ' '));
    fluxo.registro(WRITEACCESS, acesso);
    fluxo.registro(CODEPAGE, valor16(CodepageUtf16));
    fluxo.registro(DSF, valor16(0));
    Dados abasIds;
    for (std::size_t i = 0; i < abas.size(); ++i)
        abasIds.u16(static_cast<std::uint16_t>(i + 1));
    fluxo.registro(TABID, abasIds);
    fluxo.registro(WINDOWPROTECT, valor16(0));
    fluxo.registro(PROTECT, valor16(0));
    fluxo.registro(PASSWORD, valor16(0));
    fluxo.registro(PROT4REV, valor16(0));
    fluxo.registro(PROT4REVPASS, valor16(0));
    Dados janela;
    janela.u16(360).u16(270).u16(14940).u16(9150).u16(0x0038).u16(0).u16(0).u16(1).u16(600);
    fluxo.registro(WINDOW1, janela);
    fluxo.registro(BACKUP, valor16(0));
    fluxo.registro(HIDEOBJ, valor16(0));
    fluxo.registro(DATEMODE, valor16(0)); // 1900 date system, the one serialExcel() counts in
    fluxo.registro(PRECISION, valor16(1));
    fluxo.registro(REFRESHALL, valor16(0));
    fluxo.registro(BOOKBOOL, valor16(0));
    escreveFontes(fluxo);
    escreveFormatos(fluxo, formatos);
    escreveXfs(fluxo, formatos);
    Dados estilo; // "Normal", built in, on XF 0
    estilo.u16(0x8000).u8(0).u8(0xFF);
    fluxo.registro(STYLE, estilo);
    fluxo.registro(USESELFS, valor16(1));
    for (const Planilha::Aba& aba : abas) {
        Dados folha;
        folha.u32(0).u8(0).u8(0).textoCurto(aba.nome); // visible worksheet, offset patched later
        posicoesDasAbas.push_back(fluxo.posicao() + 4);
        fluxo.registro(BOUNDSHEET, folha);
    }
    Dados pais;
    pais.u16(PaisBrasil).u16(PaisBrasil);
    fluxo.registro(COUNTRY, pais);
    biff::escreveTabelaStrings(fluxo, strings.textos, strings.referencias);
    fluxo.registro(EOF_);
}

void escreveConfiguracaoDaAba(Fluxo& fluxo)
{
    using namespace registro;
    fluxo.registro(CALCMODE, valor16(1));
    fluxo.registro(CALCCOUNT, valor16(100));
    fluxo.registro(REFMODE, valor16(1));
    fluxo.registro(ITERATION, valor16(0));
    Dados delta;
    delta.f64(0.001);
    fluxo.registro(DELTA, delta);
    fluxo.registro(SAVERECALC, valor16(1));
    fluxo.registro(PRINTHEADERS, valor16(0));
    fluxo.registro(PRINTGRIDLINES, valor16(0));
    fluxo.registro(GRIDSET, valor16(1));
    Dados guias;
    guias.u16(0).u16(0).u16(0).u16(0);
    fluxo.registro(GUTS, guias);
    Dados altura;
    altura.u16(0).u16(AlturaLinhaPadrao);
    fluxo.registro(DEFAULTROWHEIGHT, altura);
    fluxo.registro(WSBOOL, valor16(0x04C1));
    fluxo.registro(HCENTER, valor16(0));
    fluxo.registro(VCENTER, valor16(0));
    fluxo.registro(DEFCOLWIDTH, valor16(8));
}

void escreveCelula(Fluxo& fluxo, const Planilha::Celula& c, const Strings& strings)
{
    Dados d;
    d.u16(static_cast<std::uint16_t>(c.linha)).u16(c.coluna);
    if (c.tipo == Planilha::Celula::Texto) {
        d.u16(XfPadrao).u32(strings.novoIndice[c.indice]);
        fluxo.registro(registro::LABELSST, d);
    } else {
        d.u16(xfDoFormato(c.indice)).f64(c.numero);
        fluxo.registro(registro::NUMBER, d);
    }
}

void escreveAba(Fluxo& fluxo, const Planilha::Aba& aba, bool primeira, const Strings& strings)
{
    using namespace registro;
    fluxo.registro(BOF, bof(0x0010));
    escreveConfiguracaoDaAba(fluxo);
    for (const auto& [coluna, caracteres] : aba.larguras) {
        Dados info;
        const std::uint16_t opcoes
            = 0x0002 /* width set by the user */ | (caracteres == 0 ? 0x0001 /* hidden */ : 0);
        info.u16(static_cast<std::uint16_t>(coluna)).u16(static_cast<std::uint16_t>(coluna));
        info.u16(larguraArmazenada(caracteres)).u16(XfPadrao).u16(opcoes).u16(0);
        fluxo.registro(COLINFO, info);
    }

    const auto& celulas = aba.celulas;
    Dados dimensoes;
    if (celulas.empty()) {
        dimensoes.u32(0).u32(0).u16(0).u16(0).u16(0);
    } else {
        auto [menor, maior] = std::minmax_element(celulas.begin(), celulas.end(),
            [](const Planilha::Celula& a, const Planilha::Celula& b) { return a.coluna < b.coluna; });
        dimensoes.u32(celulas.front().linha).u32(celulas.back().linha + 1);
        dimensoes.u16(menor->coluna).u16(static_cast<std::uint16_t>(maior->coluna + 1)).u16(0);
    }
    fluxo.registro(DIMENSIONS, dimensoes);

    // Rows in blocks of up to 32: the block's ROW records, then its cells.
    std::size_t inicioBloco = 0;
    while (inicioBloco < celulas.size()) {
        std::size_t fimBloco = inicioBloco;
        int linhasNoBloco = 0;
        while (fimBloco < celulas.size()) {
            const std::uint32_t linha = celulas[fimBloco].linha;
            if (linhasNoBloco == LinhasPorBloco)
                break;
            std::size_t fimLinha = fimBloco;
            while (fimLinha < celulas.size() && celulas[fimLinha].linha == linha)
                ++fimLinha;
            Dados row;
            row.u16(static_cast<std::uint16_t>(linha)).u16(celulas[fimBloco].coluna);
            row.u16(static_cast<std::uint16_t>(celulas[fimLinha - 1].coluna + 1));
            row.u16(AlturaLinhaPadrao).u16(0).u16(0).u32(0x000F0100);
            fluxo.registro(ROW, row);
            fimBloco = fimLinha;
            ++linhasNoBloco;
        }
        for (std::size_t i = inicioBloco; i < fimBloco; ++i)
            escreveCelula(fluxo, celulas[i], strings);
        inicioBloco = fimBloco;
    }

    Dados janela;
    // Grid, headers, zeros, outline symbols shown; the first sheet is the selected one.
    janela.u16(primeira ? 0x06B6 : 0x00B6).u16(0).u16(0).u16(0x0040).u16(0).u16(0).u16(0).u16(0).u16(0);
    fluxo.registro(WINDOW2, janela);
    fluxo.registro(EOF_);
}

} // namespace

PlanilhaXls::PlanilhaXls()
    : Planilha(65536, 256)
{
}

void PlanilhaXls::gravaArquivo(const QString& caminho) const
{
    const Strings strings = stringsUsadas(abas(), textos());
    Fluxo fluxo;
    std::vector<std::uint32_t> posicoesDasAbas;
    escreveGlobais(fluxo, abas(), formatos(), strings, posicoesDasAbas);
    for (std::size_t i = 0; i < abas().size(); ++i) {
        fluxo.corrigeU32(posicoesDasAbas[i], fluxo.posicao());
        escreveAba(fluxo, abas()[i], i == 0, strings);
    }
    const QByteArray arquivo = biff::montaArquivoComposto(std::move(fluxo.bytes()));

    QFile saida(caminho);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) || saida.write(arquivo) != arquivo.size()
        || !saida.flush())
        throw Error(saida.errorString(), QStringLiteral("planilha xls"));
}

} // namespace rot
