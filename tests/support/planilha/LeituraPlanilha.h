#pragma once
// What a workbook file holds, as read back by readers that share no code with the
// writers: FreeXL plus a small record scan for .xls, unzip plus the XML parts for .xlsx.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace teste
{

struct CelulaLida {
    enum Tipo { Ausente, Texto, Numero, Data, DataHora };
    Tipo tipo = Ausente;
    // Texto: the text; Data: "yyyy-MM-dd"; DataHora: "yyyy-MM-dd HH:mm:ss".
    QString texto;
    double numero = 0;
    // Number format code of the cell, empty for the general format.
    QString formato;
};

struct AbaLida {
    QString nome;
    std::map<std::pair<int, int>, CelulaLida> celulas; // (row, column) from 0, filled cells only
    // Width as the user sees it (characters), per column that has its own width.
    std::map<int, double> larguras;
    std::vector<int> colunasOcultas;
    // The cell, or one of type Ausente when the file has none there.
    CelulaLida celula(int linha, int coluna) const
    {
        auto it = celulas.find({ linha, coluna });
        return it == celulas.end() ? CelulaLida() : it->second;
    }
};

struct PlanilhaLida {
    std::vector<AbaLida> abas;
};

// Throws std::runtime_error when the file cannot be read.
PlanilhaLida leXls(const QString& caminho);
PlanilhaLida leXlsx(const QString& caminho);

// Facts about the container and the record stream of an .xls that FreeXL keeps to itself.
struct EstruturaXls {
    std::uint32_t setoresFat = 0;
    std::uint32_t setoresDifat = 0;
    std::uint32_t tamanhoWorkbook = 0;
    int registrosContinueAposSst = 0;
    // The shared string table decoded from SST and its CONTINUE records.
    std::vector<QString> strings;
    // BOUNDSHEET offsets that point at a worksheet BOF record.
    int abasComPosicaoCorreta = 0;
    struct Largura {
        int coluna;
        std::uint16_t coldx;
        bool oculta;
    };
    std::vector<std::vector<Largura>> largurasPorAba;
    // Format code of each NUMBER cell, per sheet, by (row, column).
    std::vector<std::map<std::pair<int, int>, QString>> formatosPorAba;
};
EstruturaXls leEstruturaXls(const QString& caminho);

} // namespace teste
