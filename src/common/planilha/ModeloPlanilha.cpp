#include "common/planilha/ModeloPlanilha.h"

#include "common/Decimal.h"
#include "common/PapeisGrade.h"
#include "common/planilha/Planilha.h"
#include "common/TextoValor.h"

#include <QAbstractItemModel>
#include <QDateTime>

namespace rot
{

namespace
{

QString textoMarca(bool marcado)
{
    return marcado ? QStringLiteral("Sim") : QStringLiteral("Não");
}

void escreveCelula(
    Planilha& planilha, int linha, int coluna, const QModelIndex& indice, const QString& formatoColuna)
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
    if (valorNumerico(valor)) {
        const QVariant formatoCelula = indice.data(ui::PapelFormatoExibicao);
        // The file stores number cells as doubles: an exact decimal becomes one here only.
        const double numero
            = ehDecimal(valor) ? valor.value<Decimal>().paraDoubleAproximado() : valor.toDouble();
        planilha.escreveNumero(
            linha, coluna, numero, formatoCelula.isValid() ? formatoCelula.toString() : formatoColuna);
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

void copiaModeloParaPlanilha(
    const QAbstractItemModel& modelo, const QList<ColunaPlanilha>& colunas, Planilha& planilha)
{
    QList<QString> formatos;
    for (int c = 0; c < colunas.size(); ++c) {
        const int secao = colunas[c].secao;
        planilha.escreveTexto(0, c, modelo.headerData(secao, Qt::Horizontal, Qt::DisplayRole).toString());
        planilha.larguraColuna(c, colunas[c].largura);
        formatos << modelo.headerData(secao, Qt::Horizontal, ui::PapelFormatoExibicao).toString();
    }
    const int linhas = modelo.rowCount();
    for (int linha = 0; linha < linhas; ++linha)
        for (int c = 0; c < colunas.size(); ++c)
            escreveCelula(planilha, linha + 1, c, modelo.index(linha, colunas[c].secao), formatos[c]);
}

} // namespace rot
