#include "console/FiltroGrade.h"

#include "common/ModeloGrade.h"
#include "common/TextoValor.h"

#include <QDate>
#include <QDateTime>

namespace rot
{

QString dobraTexto(const QString& texto)
{
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposto.size());
    for (const QChar c : decomposto)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return out.toCaseFolded();
}

FiltroGrade::FiltroGrade(ModeloGrade* modelo, QObject* parent)
    : QSortFilterProxyModel(parent)
    , modelo_(modelo)
{
    setSourceModel(modelo);
    // A tick must not move its row while a walk is ticking rows one by one.
    setDynamicSortFilter(false);
}

void FiltroGrade::setFiltroColuna(int coluna, const QString& texto)
{
    const QString dobrado = dobraTexto(texto.trimmed());
    if (dobrado == filtros_.value(coluna))
        return;
    if (dobrado.isEmpty())
        filtros_.remove(coluna);
    else
        filtros_.insert(coluna, dobrado);
    refiltra();
    emit filtrosAlterados();
}

void FiltroGrade::limpaFiltros()
{
    if (filtros_.isEmpty())
        return;
    filtros_.clear();
    refiltra();
    emit filtrosAlterados();
}

void FiltroGrade::refiltra()
{
    // The rows shown are worked out afresh and the views told once that the layout
    // changed. Removing and inserting each run of hidden rows instead costs a grid of
    // tens of thousands of rows one signal per run, each walking all of its rows.
    invalidate();
}

QList<int> FiltroGrade::linhasExibidas() const
{
    QList<int> out;
    out.reserve(rowCount());
    for (int i = 0; i < rowCount(); ++i)
        out.append(linhaFonte(i));
    return out;
}

int FiltroGrade::linhaFonte(int linhaExibida) const
{
    return mapToSource(index(linhaExibida, 0)).row();
}

QVariant FiltroGrade::data(const QModelIndex& index, int role) const
{
    if (role == Qt::BackgroundRole && index.isValid())
        return index.row() % 2 == 1 ? corLinhaPar() : corConteudo(); // second, fourth, ... shown row
    return QSortFilterProxyModel::data(index, role);
}

bool FiltroGrade::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    for (auto it = filtros_.cbegin(); it != filtros_.cend(); ++it)
        if (!dobraTexto(modelo_->texto(sourceRow, it.key())).contains(it.value()))
            return false;
    return true;
}

namespace
{
// Numbers compare by value whatever their type: integers and Decimals exactly, a
// double with either through the decimal it reads as.
std::optional<int> comparaNumeros(const QVariant& a, const QVariant& b)
{
    if (!valorNumerico(a) || !valorNumerico(b))
        return std::nullopt;
    const auto da = decimalDoValor(a);
    const auto db = decimalDoValor(b);
    if (da && db)
        return *da < *db ? -1 : (*db < *da ? 1 : 0);
    const double x = ehDecimal(a) ? da->paraDoubleAproximado() : a.toDouble(); // NaN or infinity on one side
    const double y = ehDecimal(b) ? db->paraDoubleAproximado() : b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}
} // namespace

bool FiltroGrade::lessThan(const QModelIndex& esquerda, const QModelIndex& direita) const
{
    const QVariant a = modelo_->valorOrdenacao(esquerda.row(), esquerda.column());
    const QVariant b = modelo_->valorOrdenacao(direita.row(), direita.column());
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull(); // empty cells first
    if (const auto ordem = comparaNumeros(a, b))
        return *ordem < 0;
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate();
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime();
    return a.toString().localeAwareCompare(b.toString()) < 0;
}

} // namespace rot
