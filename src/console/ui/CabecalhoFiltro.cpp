#include "console/ui/CabecalhoFiltro.h"

#include "common/ModeloGrade.h"
#include "console/FiltroGrade.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

namespace rot::ui
{

CabecalhoFiltro::CabecalhoFiltro(QTableView& grade, FiltroGrade& filtro, const QList<ColunaLista>& colunas)
    : QHeaderView(Qt::Horizontal, &grade)
{
    setSectionsClickable(true);
    setSortIndicatorShown(true);
    setSectionsMovable(true);
    for (int c = 0; c < colunas.size(); ++c) {
        if (!colunas[c].filtravel) {
            editores_.append(nullptr);
            continue;
        }
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("filtro_%1").arg(colunas[c].campo));
        e->setClearButtonEnabled(true);
        e->setToolTip(QStringLiteral("Filtrar por %1").arg(colunas[c].titulo));
        e->setFrame(true);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #c8c8b0;"
                                        " border-radius: 0; padding: 0 2px; }"));
        connect(e, &QLineEdit::textChanged, &filtro,
            [&filtro, c](const QString& texto) { filtro.setFiltroColuna(c, texto); });
        editores_.append(e);
    }
    connect(this, &QHeaderView::sectionResized, this, &CabecalhoFiltro::posicionaEditores);
    connect(this, &QHeaderView::sectionMoved, this, &CabecalhoFiltro::posicionaEditores);
    connect(
        grade.horizontalScrollBar(), &QScrollBar::valueChanged, this, &CabecalhoFiltro::posicionaEditores);
}

int CabecalhoFiltro::alturaEditor() const
{
    return fontMetrics().height() + 8;
}

QSize CabecalhoFiltro::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.rheight() += alturaEditor();
    return s;
}

void CabecalhoFiltro::updateGeometries()
{
    // The sections are painted above the boxes; the boxes live in the margin below.
    setViewportMargins(0, 0, 0, alturaEditor());
    QHeaderView::updateGeometries();
    posicionaEditores();
}

void CabecalhoFiltro::posicionaEditores()
{
    const int altura = alturaEditor();
    const int topo = height() - altura;
    for (int c = 0; c < editores_.size(); ++c) {
        QLineEdit* e = editores_[c];
        if (!e)
            continue;
        if (c >= count() || isSectionHidden(c)) {
            e->hide();
            continue;
        }
        e->setGeometry(sectionViewportPosition(c) + 1, topo + 1, sectionSize(c) - 2, altura - 2);
        e->show();
    }
}

void CabecalhoFiltro::limpa()
{
    for (QLineEdit* e : editores_)
        if (e)
            e->clear();
}

} // namespace rot::ui
