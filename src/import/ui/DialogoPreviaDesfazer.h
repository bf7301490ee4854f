#pragma once
// What an undo will do, shown before its question: the counts on top, then each romaneio
// with the orders, expenses and documents it lets go under it. A preview with no such
// table (a refusal, a run that is gone, a preview that could not be computed) says why
// in words instead.
#include "import/RotasImportadas.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace rot::ui
{

class DialogoPreviaDesfazer : public QDialog
{
    Q_OBJECT
public:
    DialogoPreviaDesfazer(const retorno::PreviaDesfazer& previa, QWidget* parent);

    QLabel* lblContagem = nullptr; // the counts, or the reason there is no table
    QTreeWidget* arvPrevia = nullptr; // null when there is nothing to list
};

} // namespace rot::ui
