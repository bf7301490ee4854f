#pragma once
// Draws a grid's tick column as a check box centred in its cell, never on the current
// row's highlight, and ticks it with one click or the space bar; the tick is posted at
// once. Other cells draw as usual (their colours come from the model).
#include <QStyledItemDelegate>

namespace rot::ui
{

class DelegateGrade : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return nullptr;
    }
};

} // namespace rot::ui
