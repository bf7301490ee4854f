#include "console/ui/GradeConsole.h"

#include "console/FiltroGrade.h"
#include "console/ui/CabecalhoFiltro.h"
#include "console/ui/DelegateGrade.h"
#include "console/ui/EstiloGrade.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>

namespace rot::ui
{

namespace
{
// A wide text column gives up width down to this, enough for a name to be recognised; a
// window narrower still scrolls.
constexpr int kLarguraMinimaLarga = 150;
} // namespace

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

    for (int c = 0; c < colunas.size(); ++c) {
        setColumnWidth(c, colunas[c].largura);
        setColumnHidden(c, !colunas[c].visivel);
        if (colunas[c].marcacao)
            cabecalho_->setSectionResizeMode(c, QHeaderView::Fixed);
    }
    cabecalho_->setStretchLastSection(false);
    // Content widths read the rows on screen and some around them, not a whole long list.
    cabecalho_->setResizeContentsPrecision(200);
    connect(cabecalho_, &QHeaderView::sectionResized, this, [this] {
        if (!ajustando_)
            larguraDoUsuario_ = true;
    });
    ajustaLarguras();
}

void GradeConsole::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    ajustaLarguras();
}

void GradeConsole::ajustaLarguras()
{
    if (larguraDoUsuario_)
        return;
    const QScopedValueRollback guarda(ajustando_, true);
    const QList<ColunaLista>& colunas = modelo_->colunas();
    QList<int> larguras(colunas.size(), 0);
    QList<int> largas;
    int total = 0;
    int ultima = -1;
    for (int c = 0; c < colunas.size(); ++c) {
        if (isColumnHidden(c))
            continue;
        int l = colunas[c].largura;
        if (!colunas[c].marcacao && modelo_->aberto() && filtro_->rowCount() > 0)
            l = qMax(cabecalho_->sectionSizeHint(c), sizeHintForColumn(c));
        larguras[c] = l;
        total += l;
        ultima = c;
        if (colunas[c].estica)
            largas << c;
    }
    if (ultima < 0)
        return;
    if (largas.isEmpty())
        largas << ultima;
    int disponivel = viewport()->width();
    // The rows about to need the vertical scroll bar: its width is not to be shared.
    if (!verticalScrollBar()->isVisibleTo(this)
        && filtro_->rowCount() * verticalHeader()->defaultSectionSize() > viewport()->height())
        disponivel -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    int sobra = disponivel - total;
    if (sobra > 0) {
        // The spare width, shared by the wide text columns.
        for (int k = 0; k < largas.size(); ++k)
            larguras[largas[k]] += sobra / int(largas.size()) + (k < sobra % largas.size() ? 1 : 0);
    } else {
        // The lack of it, taken from the widest of them, never below a readable width.
        const auto minimo = [&](int c) { return qMax(kLarguraMinimaLarga, cabecalho_->sectionSizeHint(c)); };
        while (sobra < 0) {
            int maior = -1;
            for (int c : largas)
                if (larguras[c] > minimo(c) && (maior < 0 || larguras[c] > larguras[maior]))
                    maior = c;
            if (maior < 0)
                break; // as narrow as they get: the grid scrolls
            const int tira = qMin(-sobra, qMax(1, (larguras[maior] - minimo(maior)) / 4));
            larguras[maior] -= tira;
            sobra += tira;
        }
    }
    for (int c = 0; c < colunas.size(); ++c)
        if (!isColumnHidden(c))
            setColumnWidth(c, larguras[c]);
}

void GradeConsole::carrega(const Result& r, qlonglong empresa)
{
    empresa_ = 0;
    modelo_->carrega(r);
    empresa_ = empresa;
    if (filtro_->rowCount() > 0)
        setCurrentIndex(filtro_->index(0, qMax(0, modelo_->colunaMarcacao() + 1)));
    ajustaLarguras();
}

void GradeConsole::fecha()
{
    modelo_->fecha();
    empresa_ = 0;
    ajustaLarguras();
}

void GradeConsole::setColunaVisivel(const QString& campo, bool visivel)
{
    const int c = modelo_->coluna(campo);
    if (c >= 0) {
        const QScopedValueRollback guarda(ajustando_, true);
        setColumnHidden(c, !visivel);
    }
    ajustaLarguras();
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
