#include "console/ui/DelegateGrade.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace rot::ui
{

namespace
{
bool marcavel(const QModelIndex& index)
{
    return index.flags().testFlag(Qt::ItemIsUserCheckable);
}

QRect retanguloMarca(const QStyleOptionViewItem& opcao)
{
    const QWidget* w = opcao.widget;
    QStyle* estilo = w ? w->style() : QApplication::style();
    QStyleOptionViewItem o = opcao;
    o.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QSize tamanho = estilo->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, w).size();
    QRect r(QPoint(0, 0), tamanho);
    r.moveCenter(opcao.rect.center());
    return r;
}
} // namespace

void DelegateGrade::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!marcavel(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    // The current row's navy never reaches the tick's cell: a box drawn on it reads as
    // ticked. The cell keeps its row colour; the rest of the row shows which one is current.
    o.state &= ~QStyle::State_Selected;
    const QWidget* w = o.widget;
    QStyle* estilo = w ? w->style() : QApplication::style();
    const bool marcado = o.checkState == Qt::Checked;
    o.text.clear();
    o.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    estilo->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, painter, w);

    QStyleOptionViewItem marca = o;
    marca.rect = retanguloMarca(option);
    marca.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_HasFocus);
    marca.state |= marcado ? QStyle::State_On : QStyle::State_Off;
    estilo->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &marca, painter, w);
}

bool DelegateGrade::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!marcavel(index) || !index.flags().testFlag(Qt::ItemIsEnabled))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto alterna = [&] {
        const bool marcado = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, marcado ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    };
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton || !option.rect.contains(e->position().toPoint()))
            return false;
        return alterna();
    }
    case QEvent::MouseButtonPress:
        return false; // the press selects the row; the release ticks
    case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla != Qt::Key_Space && tecla != Qt::Key_Select)
            return false;
        return alterna();
    }
    default:
        return false;
    }
}

} // namespace rot::ui
