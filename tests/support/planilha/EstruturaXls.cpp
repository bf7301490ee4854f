// A minimal compound-file and BIFF8 record reader for the tests: follows the header's
// DIFAT into the allocation table, finds the "Workbook" stream in the directory and walks
// its records.
#include "support/planilha/LeituraPlanilha.h"

#include <QFile>

#include <stdexcept>

namespace teste
{

namespace
{

std::uint32_t u32(const QByteArray& b, qsizetype pos)
{
    if (pos < 0 || pos + 4 > b.size())
        throw std::runtime_error("leitura fora do arquivo");
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + pos);
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t u16(const QByteArray& b, qsizetype pos)
{
    if (pos < 0 || pos + 2 > b.size())
        throw std::runtime_error("leitura fora do arquivo");
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + pos);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

struct Registro {
    std::uint32_t posicao;
    std::uint16_t tipo;
    QByteArray dados;
};

QString leXLUnicodeString(const QByteArray& d, qsizetype pos)
{
    const int quantidade = u16(d, pos);
    const bool largo = d.at(pos + 2) & 1;
    QString s;
    for (int i = 0; i < quantidade; ++i)
        s += largo ? QChar(u16(d, pos + 3 + 2 * i)) : QChar(static_cast<unsigned char>(d.at(pos + 3 + i)));
    return s;
}

// Walks the string table across record boundaries: a string cut inside its characters
// goes on after a flags byte that says whether the rest is one or two bytes a character.
class LeitorSst
{
public:
    explicit LeitorSst(std::vector<QByteArray> partes)
        : partes_(std::move(partes))
    {
    }

    std::vector<QString> le()
    {
        const std::uint32_t unicos = u32(partes_.at(0), 4);
        pos_ = 8;
        std::vector<QString> strings;
        for (std::uint32_t i = 0; i < unicos; ++i) {
            if (pos_ == partes_[parte_].size())
                proximaParte();
            const int quantidade = palavra();
            const std::uint8_t opcoes = byte();
            bool largo = opcoes & 0x01;
            const int trechosRicos = (opcoes & 0x08) ? palavra() : 0;
            std::uint32_t extra = 0;
            if (opcoes & 0x04)
                for (int b = 0; b < 4; ++b)
                    extra |= static_cast<std::uint32_t>(byte()) << (8 * b);
            QString texto;
            while (texto.size() < quantidade) {
                if (pos_ == partes_[parte_].size()) {
                    proximaParte();
                    largo = byte() & 0x01;
                }
                texto += largo ? QChar(palavra()) : QChar(byte());
            }
            for (std::uint32_t b = 0; b < 4u * trechosRicos + extra; ++b)
                byte();
            strings.push_back(texto);
        }
        return strings;
    }

private:
    std::uint16_t palavra()
    {
        const std::uint8_t baixo = byte();
        const std::uint8_t alto = byte();
        return static_cast<std::uint16_t>(baixo | alto << 8);
    }
    void proximaParte()
    {
        if (++parte_ >= partes_.size())
            throw std::runtime_error("SST termina antes das strings");
        pos_ = 0;
    }
    std::uint8_t byte()
    {
        if (pos_ == partes_[parte_].size())
            proximaParte();
        return static_cast<std::uint8_t>(partes_[parte_].at(pos_++));
    }

    std::vector<QByteArray> partes_;
    std::size_t parte_ = 0;
    qsizetype pos_ = 0;
};

} // namespace

EstruturaXls leEstruturaXls(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("não abriu o arquivo");
    const QByteArray b = arquivo.readAll();
    if (!b.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        throw std::runtime_error("assinatura de arquivo composto ausente");
    const std::uint32_t tamanhoSetor = 1u << u16(b, 30);
    auto setor = [&](std::uint32_t n) { return static_cast<qsizetype>(tamanhoSetor) * (n + 1); };

    EstruturaXls e;
    e.setoresFat = u32(b, 44);
    e.setoresDifat = u32(b, 72);
    std::vector<std::uint32_t> setoresFat;
    for (int i = 0; i < 109 && setoresFat.size() < e.setoresFat; ++i)
        setoresFat.push_back(u32(b, 76 + 4 * i));
    for (std::uint32_t d = u32(b, 68), lidos = 0; lidos < e.setoresDifat; ++lidos) {
        for (std::uint32_t i = 0; i + 1 < tamanhoSetor / 4 && setoresFat.size() < e.setoresFat; ++i)
            setoresFat.push_back(u32(b, setor(d) + 4 * i));
        d = u32(b, setor(d) + tamanhoSetor - 4);
    }
    std::vector<std::uint32_t> fat;
    for (std::uint32_t s : setoresFat)
        for (std::uint32_t i = 0; i < tamanhoSetor / 4; ++i)
            fat.push_back(u32(b, setor(s) + 4 * i));
    auto cadeia = [&](std::uint32_t inicio) {
        QByteArray dados;
        for (std::uint32_t s = inicio, passos = 0; s < 0xFFFFFFFA; s = fat.at(s)) {
            if (++passos > fat.size())
                throw std::runtime_error("cadeia da FAT em ciclo");
            dados.append(b.mid(setor(s), tamanhoSetor));
        }
        return dados;
    };

    const QByteArray diretorio = cadeia(u32(b, 48));
    QByteArray workbook;
    for (qsizetype pos = 0; pos + 128 <= diretorio.size(); pos += 128) {
        const int bytesNome = u16(diretorio, pos + 64);
        QString nome;
        for (int i = 0; i + 2 < bytesNome; i += 2)
            nome += QChar(u16(diretorio, pos + i));
        if (nome == QLatin1String("Workbook") && diretorio.at(pos + 66) == 2) {
            e.tamanhoWorkbook = u32(diretorio, pos + 120);
            if (e.tamanhoWorkbook < u32(b, 56))
                throw std::runtime_error("fluxo no mini stream: não suportado por este leitor");
            workbook = cadeia(u32(diretorio, pos + 116)).left(e.tamanhoWorkbook);
        }
    }
    if (workbook.isEmpty())
        throw std::runtime_error("fluxo Workbook ausente");

    // The globals substream, then each sheet from its BOUNDSHEET offset.
    auto registrosDesde = [&](std::uint32_t inicio) {
        std::vector<Registro> lista;
        for (qsizetype pos = inicio; pos + 4 <= workbook.size();) {
            const std::uint16_t tipo = u16(workbook, pos);
            const std::uint16_t tamanho = u16(workbook, pos + 2);
            lista.push_back({ static_cast<std::uint32_t>(pos), tipo, workbook.mid(pos + 4, tamanho) });
            pos += 4 + tamanho;
            if (tipo == 0x000A)
                break;
        }
        return lista;
    };

    std::map<int, QString> codigosFormato;
    std::vector<int> formatoDoXf;
    std::vector<std::uint32_t> posicoesAbas;
    const auto globais = registrosDesde(0);
    for (std::size_t i = 0; i < globais.size(); ++i) {
        const Registro& r = globais[i];
        if (r.tipo == 0x041E)
            codigosFormato[u16(r.dados, 0)] = leXLUnicodeString(r.dados, 2);
        else if (r.tipo == 0x00E0)
            formatoDoXf.push_back(u16(r.dados, 2));
        else if (r.tipo == 0x0085)
            posicoesAbas.push_back(u32(r.dados, 0));
        else if (r.tipo == 0x00FC) {
            std::vector<QByteArray> partes { r.dados };
            for (std::size_t j = i + 1; j < globais.size() && globais[j].tipo == 0x003C; ++j)
                partes.push_back(globais[j].dados);
            e.registrosContinueAposSst = static_cast<int>(partes.size()) - 1;
            e.strings = LeitorSst(std::move(partes)).le();
        }
    }

    for (std::uint32_t inicio : posicoesAbas) {
        const auto aba = registrosDesde(inicio);
        if (!aba.empty() && aba.front().tipo == 0x0809 && u16(aba.front().dados, 2) == 0x0010)
            ++e.abasComPosicaoCorreta;
        std::vector<EstruturaXls::Largura> larguras;
        std::map<std::pair<int, int>, QString> formatos;
        for (const Registro& r : aba) {
            if (r.tipo == 0x007D) {
                for (int c = u16(r.dados, 0); c <= u16(r.dados, 2); ++c)
                    larguras.push_back({ c, u16(r.dados, 4), (u16(r.dados, 8) & 1) != 0 });
            } else if (r.tipo == 0x0203) {
                const int xf = u16(r.dados, 4);
                const int formato = formatoDoXf.at(static_cast<std::size_t>(xf));
                formatos[{ u16(r.dados, 0), u16(r.dados, 2) }]
                    = formato == 0 ? QString() : codigosFormato.at(formato);
            }
        }
        e.largurasPorAba.push_back(larguras);
        e.formatosPorAba.push_back(formatos);
    }
    return e;
}

} // namespace teste
