#pragma once
// One grid of the console over its list: the list's rows (ModeloGrade), what the grid
// shows of them (FiltroGrade: sort and per-column filters), the tick column and the
// window's grid style.
#include "common/ModeloGrade.h"

#include <QTableView>

namespace rot
{
class FiltroGrade;
class Result;
} // namespace rot

namespace rot::ui
{

class CabecalhoFiltro;

class GradeConsole : public QTableView
{
    Q_OBJECT
public:
    GradeConsole(const QString& objectName, QList<ColunaLista> colunas, QWidget* parent = nullptr);

    ModeloGrade& modelo() const { return *modelo_; }
    FiltroGrade& filtro() const { return *filtro_; }
    CabecalhoFiltro& cabecalho() const { return *cabecalho_; }

    // Reopens the list with these rows (every tick cleared), keeping sort and filters;
    // `empresa` is the company the list was opened for (0: a list of no company).
    void carrega(const Result& r, qlonglong empresa = 0);
    void fecha();
    // The company of the rows shown; 0 when closed or of no company.
    qlonglong empresa() const { return empresa_; }

    void setColunaVisivel(const QString& campo, bool visivel);
    bool colunaVisivel(const QString& campo) const;

    // The list row of the focused grid row; -1 when there is none.
    int linhaAtual() const;

    // Each shown column as wide as its caption and the rows on screen need; the spare
    // width, or the lack of it, goes to the wide text columns, which cut with "…". Run
    // on every load and resize until the user drags a column's edge.
    void ajustaLarguras();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ModeloGrade* modelo_;
    FiltroGrade* filtro_;
    CabecalhoFiltro* cabecalho_;
    qlonglong empresa_ = 0;
    bool ajustando_ = false;
    bool larguraDoUsuario_ = false; // the user dragged a column: the widths are theirs
};

} // namespace rot::ui
