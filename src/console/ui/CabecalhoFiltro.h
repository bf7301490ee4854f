#pragma once
// A grid header with a filter box under each filterable column: what the user types
// there restricts the rows the grid shows to those whose cell contains it.
#include <QHeaderView>
#include <QList>

class QLineEdit;
class QTableView;

namespace rot
{
class FiltroGrade;
struct ColunaLista;
} // namespace rot

namespace rot::ui
{

class CabecalhoFiltro : public QHeaderView
{
    Q_OBJECT
public:
    CabecalhoFiltro(QTableView& grade, FiltroGrade& filtro, const QList<ColunaLista>& colunas);

    // The filter box of a column; null when the column cannot be filtered.
    QLineEdit* editor(int coluna) const { return editores_.value(coluna); }
    void limpa();

    QSize sizeHint() const override;

protected:
    void updateGeometries() override;

private:
    void posicionaEditores();
    int alturaEditor() const;

    QList<QLineEdit*> editores_;
};

} // namespace rot::ui
