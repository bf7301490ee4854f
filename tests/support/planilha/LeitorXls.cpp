// .xls read back through FreeXL; widths and number formats, which FreeXL does not
// report, come from the record scan.
#include "support/planilha/LeituraPlanilha.h"

#include <QFile>

#include <freexl.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace teste
{

namespace
{

struct FechaFreeXl {
    void operator()(const void* handle) const { freexl_close(handle); }
};

void confere(int resultado, const char* operacao)
{
    if (resultado != FREEXL_OK)
        throw std::runtime_error(
            std::string("FreeXL: ") + operacao + " falhou com " + std::to_string(resultado));
}

} // namespace

PlanilhaLida leXls(const QString& caminho)
{
    const void* bruto = nullptr;
    const int aberto = freexl_open(QFile::encodeName(caminho).constData(), &bruto);
    std::unique_ptr<const void, FechaFreeXl> handle(bruto);
    confere(aberto, "freexl_open");

    const EstruturaXls estrutura = leEstruturaXls(caminho);
    unsigned int quantidadeAbas = 0;
    confere(freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &quantidadeAbas), "sheet count");

    PlanilhaLida planilha;
    for (unsigned short a = 0; a < quantidadeAbas; ++a) {
        AbaLida aba;
        const char* nome = nullptr;
        confere(freexl_get_worksheet_name(handle.get(), a, &nome), "freexl_get_worksheet_name");
        aba.nome = QString::fromUtf8(nome);
        confere(freexl_select_active_worksheet(handle.get(), a), "freexl_select_active_worksheet");
        unsigned int linhas = 0;
        unsigned short colunas = 0;
        confere(freexl_worksheet_dimensions(handle.get(), &linhas, &colunas), "freexl_worksheet_dimensions");
        const auto& formatos = estrutura.formatosPorAba.at(a);
        for (unsigned int l = 0; l < linhas; ++l)
            for (unsigned short c = 0; c < colunas; ++c) {
                FreeXL_CellValue valor;
                confere(freexl_get_cell_value(handle.get(), l, c, &valor), "freexl_get_cell_value");
                CelulaLida celula;
                switch (valor.type) {
                case FREEXL_CELL_NULL:
                    continue;
                case FREEXL_CELL_INT:
                    celula.tipo = CelulaLida::Numero;
                    celula.numero = valor.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    celula.tipo = CelulaLida::Numero;
                    celula.numero = valor.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    celula.tipo = CelulaLida::Texto;
                    celula.texto = QString::fromUtf8(valor.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                    celula.tipo = CelulaLida::Data;
                    celula.texto = QString::fromUtf8(valor.value.text_value);
                    break;
                case FREEXL_CELL_DATETIME:
                    celula.tipo = CelulaLida::DataHora;
                    celula.texto = QString::fromUtf8(valor.value.text_value);
                    break;
                default:
                    throw std::runtime_error(
                        "FreeXL: tipo de célula inesperado " + std::to_string(valor.type));
                }
                auto formato = formatos.find({ static_cast<int>(l), c });
                if (formato != formatos.end())
                    celula.formato = formato->second;
                aba.celulas[{ static_cast<int>(l), c }] = celula;
            }
        for (const auto& largura : estrutura.largurasPorAba.at(a)) {
            // Stored width includes 5 pixels of padding over a 7-pixel digit.
            aba.larguras[largura.coluna] = (largura.coldx / 256.0 * 7 - 5) / 7;
            if (largura.oculta)
                aba.colunasOcultas.push_back(largura.coluna);
        }
        planilha.abas.push_back(aba);
    }
    return planilha;
}

} // namespace teste
