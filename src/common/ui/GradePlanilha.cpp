#include "common/ui/GradePlanilha.h"

#include "common/Decimal.h"
#include "common/PapeisGrade.h"
#include "common/planilha/Planilha.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace rot::ui {

namespace {

struct ColunaExportada {
    int secao; // logical column of the view's model
    QString formato; // the column's display format for numbers, empty for the general one
};

bool numerico(int tipo)
{
    switch (tipo) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QString textoMarca(bool marcado) { return marcado ? QStringLiteral("Sim") : QStringLiteral("Não"); }

// Spreadsheet width in characters of the spreadsheet's digit, for a column as wide in
// pixels as the grid's: as many of the grid's digits fit in either.
double caracteresDaLargura(int pixels, double larguraDigito)
{
    constexpr double margem = 5; // the cell's padding, which holds no text
    return std::clamp((pixels - margem) / larguraDigito, 1.0, 255.0);
}

void escreveCelula(Planilha& planilha, int linha, int coluna, const QModelIndex& indice, const QString& formatoColuna)
{
    const QVariant marca = indice.data(Qt::CheckStateRole);
    if (marca.isValid()) {
        planilha.escreveTexto(linha, coluna, textoMarca(marca.toInt() == Qt::Checked));
        return;
    }
    // The edit role carries the value itself; the display role may be text made from it.
    QVariant valor = indice.data(Qt::EditRole);
    if (!valor.isValid())
        valor = indice.data(Qt::DisplayRole);
    if (valor.isNull())
        return;
    const int tipo = valor.typeId();
    if (numerico(tipo) || ehDecimal(valor)) {
        const QVariant formatoCelula = indice.data(PapelFormatoExibicao);
        // The file stores number cells as doubles: an exact decimal becomes one here only.
        const double numero
            = ehDecimal(valor) ? valor.value<Decimal>().paraDoubleAproximado() : valor.toDouble();
        planilha.escreveNumero(linha, coluna, numero,
                               formatoCelula.isValid() ? formatoCelula.toString() : formatoColuna);
    } else if (tipo == QMetaType::QDate) {
        planilha.escreveData(linha, coluna, valor.toDate());
    } else if (tipo == QMetaType::QDateTime) {
        // Date columns often arrive as timestamps at midnight; the grid shows them as dates.
        const QDateTime dataHora = valor.toDateTime();
        if (dataHora.time() == QTime(0, 0))
            planilha.escreveData(linha, coluna, dataHora.date());
        else
            planilha.escreveData(linha, coluna, dataHora);
    } else if (tipo == QMetaType::Bool) {
        planilha.escreveTexto(linha, coluna, textoMarca(valor.toBool()));
    } else if (tipo == QMetaType::QString) {
        planilha.escreveTexto(linha, coluna, valor.toString());
    } else {
        planilha.escreveTexto(linha, coluna, indice.data(Qt::DisplayRole).toString());
    }
}

} // namespace

void copiaGradeParaPlanilha(const QTableView& grade, Planilha& planilha)
{
    QAbstractItemModel* modelo = grade.model();
    if (!modelo)
        return;
    const QModelIndex raiz = grade.rootIndex();
    // Lists that load their rows in pieces are read to the end: the file holds them all.
    while (modelo->canFetchMore(raiz))
        modelo->fetchMore(raiz);

    const QHeaderView* cabecalho = grade.horizontalHeader();
    const double larguraDigito = std::max(1.0, QFontMetricsF(grade.font()).horizontalAdvance(u'0'));
    std::vector<ColunaExportada> colunas;
    for (int visual = 0; visual < cabecalho->count(); ++visual) {
        const int secao = cabecalho->logicalIndex(visual);
        if (secao < 0 || grade.isColumnHidden(secao))
            continue;
        const int coluna = static_cast<int>(colunas.size());
        planilha.escreveTexto(0, coluna, modelo->headerData(secao, Qt::Horizontal, Qt::DisplayRole).toString());
        planilha.larguraColuna(coluna, caracteresDaLargura(grade.columnWidth(secao), larguraDigito));
        colunas.push_back({secao, modelo->headerData(secao, Qt::Horizontal, PapelFormatoExibicao).toString()});
    }

    const int linhas = modelo->rowCount(raiz);
    for (int linha = 0; linha < linhas; ++linha)
        for (std::size_t c = 0; c < colunas.size(); ++c)
            escreveCelula(planilha, linha + 1, static_cast<int>(c), modelo->index(linha, colunas[c].secao, raiz),
                          colunas[c].formato);
}

} // namespace rot::ui
