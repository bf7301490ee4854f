#include "common/ModeloConsulta.h"

#include <QDate>
#include <QDateTime>

namespace rot {

ModeloConsulta::ModeloConsulta(QList<ColunaGrade> colunas, QObject* parent)
    : QAbstractTableModel(parent)
    , colunas_(std::move(colunas))
{
}

void ModeloConsulta::carrega(const Result& r)
{
    beginResetModel();
    campos_ = r.columnNames();
    // matched once here, not on every paint of a cell
    indiceColuna_.clear();
    for (const ColunaGrade& coluna : colunas_)
        indiceColuna_.append(r.columnIndex(coluna.campo));
    linhas_.clear();
    linhas_.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) {
        QVector<QVariant> linha(r.columnCount());
        for (int c = 0; c < r.columnCount(); ++c)
            linha[c] = r.value(i, c);
        linhas_.append(std::move(linha));
    }
    aberto_ = true;
    endResetModel();
}

void ModeloConsulta::fecha()
{
    beginResetModel();
    linhas_.clear();
    aberto_ = false;
    endResetModel();
}

int ModeloConsulta::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(linhas_.size()); }
int ModeloConsulta::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(colunas_.size()); }

QVariant ModeloConsulta::valor(int linha, const QString& campo) const
{
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i].compare(campo, Qt::CaseInsensitive) == 0)
            return linhas_.value(linha).value(i);
    return {};
}

QVariant ModeloConsulta::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= linhas_.size())
        return {};
    const int campo = indiceColuna_.value(index.column(), -1);
    const QVariant v = campo < 0 ? QVariant() : linhas_[index.row()].value(campo);
    if (role == Qt::EditRole)
        return v;
    if (role == Qt::DisplayRole) {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
        return v;
    }
    return {};
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < colunas_.size())
        return colunas_[section].titulo;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace rot
