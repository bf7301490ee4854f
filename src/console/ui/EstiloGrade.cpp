#include "console/ui/EstiloGrade.h"

#include "console/FiltroGrade.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

namespace rot::ui
{

void aplicaEstiloDefault(QTableView& grade)
{
    QFont fonte(QStringLiteral("Verdana"));
    fonte.setPointSize(8);
    fonte.setStyleHint(QFont::SansSerif); // the closest sans face where Verdana is missing
    grade.setFont(fonte);

    QPalette p = grade.palette();
    for (const auto grupo : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(grupo, QPalette::Base, FiltroGrade::corConteudo());
        p.setColor(grupo, QPalette::Text, Qt::black);
        p.setColor(grupo, QPalette::Highlight, EstiloGrade::corSelecao());
        p.setColor(grupo, QPalette::HighlightedText, EstiloGrade::corTextoSelecao());
    }
    grade.setPalette(p);
    // The model's rows carry the even-row colour; the view must not paint its own.
    grade.setAlternatingRowColors(false);
    grade.setShowGrid(true);
    grade.setGridStyle(Qt::SolidLine);
    grade.setWordWrap(false);

    const int altura = QFontMetrics(fonte).height() + 6;
    grade.verticalHeader()->setVisible(false);
    grade.verticalHeader()->setMinimumSectionSize(altura);
    grade.verticalHeader()->setDefaultSectionSize(altura);

    QHeaderView* cabecalho = grade.horizontalHeader();
    cabecalho->setFont(fonte);
    cabecalho->setHighlightSections(false);
    cabecalho->setStyleSheet(QStringLiteral("QHeaderView::section {"
                                            " background-color: %1; color: black;"
                                            " border: none; border-right: 1px solid #a8a88c;"
                                            " border-bottom: 1px solid #a8a88c; padding: 3px 4px; }")
                                 .arg(EstiloGrade::corCabecalho().name()));
}

} // namespace rot::ui
