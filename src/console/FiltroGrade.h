#pragma once
// What a grid shows of its list: sorted by a column and filtered column by column
// (the text a cell shows must contain the column's filter, without regard to case or
// accents). Alternate shown rows get the list's even-row colour.
#include <QColor>
#include <QHash>
#include <QSortFilterProxyModel>

namespace rot
{

class ModeloGrade;

class FiltroGrade : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit FiltroGrade(ModeloGrade* modelo, QObject* parent = nullptr);

    ModeloGrade* modelo() const { return modelo_; }

    // An empty text removes the column's filter.
    void setFiltroColuna(int coluna, const QString& texto);
    QString filtroColuna(int coluna) const { return filtros_.value(coluna); }
    bool filtrado() const { return !filtros_.isEmpty(); }
    void limpaFiltros();

    // Source rows the grid shows, from the first to the last.
    QList<int> linhasExibidas() const;
    int linhaFonte(int linhaExibida) const;

    static QColor corLinhaPar() { return QColor(0xF1, 0xF0, 0xED); }
    static QColor corConteudo() { return QColor(Qt::white); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    void filtrosAlterados();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& esquerda, const QModelIndex& direita) const override;

private:
    void refiltra();

    ModeloGrade* modelo_;
    QHash<int, QString> filtros_; // column -> folded filter text
};

// Folded for comparison: lower case, accents removed.
QString dobraTexto(const QString& texto);

} // namespace rot
