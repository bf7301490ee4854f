#include "console/ui/CaixaEmpresa.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace rot::ui
{

CaixaEmpresa::CaixaEmpresa(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
}

QString CaixaEmpresa::textoExibido() const
{
    QStyleOptionComboBox opcao;
    initStyleOption(&opcao);
    const QRect area
        = style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, area.width());
}

void CaixaEmpresa::paintEvent(QPaintEvent*)
{
    QStylePainter pintor(this);
    QStyleOptionComboBox opcao;
    initStyleOption(&opcao);
    pintor.drawComplexControl(QStyle::CC_ComboBox, opcao);
    opcao.currentText = textoExibido();
    pintor.drawControl(QStyle::CE_ComboBoxLabel, opcao);
}

} // namespace rot::ui
