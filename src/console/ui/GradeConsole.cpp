#include "console/ui/GradeConsole.h"

#include "console/FiltroGrade.h"
#include "console/ui/CabecalhoFiltro.h"
#include "console/ui/DelegateGrade.h"
#include "console/ui/EstiloGrade.h"

namespace rot::ui
{

GradeConsole::GradeConsole(const QString& objectName, QList<ColunaLista> colunas, QWidget* parent)
    : QTableView(parent)
    , modelo_(new ModeloGrade(colunas, QLocale(QLocale::Portuguese, QLocale::Brazil), this))
    , filtro_(new FiltroGrade(modelo_, this))
{
    setObjectName(objectName);
    cabecalho_ = new CabecalhoFiltro(*this, *filtro_, colunas);
    setHorizontalHeader(cabecalho_);
    setModel(filtro_);
    setItemDelegate(new DelegateGrade(this));
    aplicaEstiloDefault(*this);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(true);
    sortByColumn(-1, Qt::AscendingOrder); // the list's own order until the user sorts
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setCornerButtonEnabled(false);

    bool esticada = false;
    for (int c = 0; c < colunas.size(); ++c) {
        setColumnWidth(c, colunas[c].largura);
        setColumnHidden(c, !colunas[c].visivel);
        if (colunas[c].marcacao)
            cabecalho_->setSectionResizeMode(c, QHeaderView::Fixed);
        if (colunas[c].estica) {
            cabecalho_->setSectionResizeMode(c, QHeaderView::Stretch);
            esticada = true;
        }
    }
    cabecalho_->setStretchLastSection(!esticada);
}

void GradeConsole::carrega(const Result& r, qlonglong empresa)
{
    empresa_ = 0;
    modelo_->carrega(r);
    empresa_ = empresa;
    if (filtro_->rowCount() > 0)
        setCurrentIndex(filtro_->index(0, qMax(0, modelo_->colunaMarcacao() + 1)));
}

void GradeConsole::fecha()
{
    modelo_->fecha();
    empresa_ = 0;
}

void GradeConsole::setColunaVisivel(const QString& campo, bool visivel)
{
    const int c = modelo_->coluna(campo);
    if (c >= 0)
        setColumnHidden(c, !visivel);
}

bool GradeConsole::colunaVisivel(const QString& campo) const
{
    const int c = modelo_->coluna(campo);
    return c >= 0 && !isColumnHidden(c);
}

int GradeConsole::linhaAtual() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? filtro_->mapToSource(i).row() : -1;
}

} // namespace rot::ui
