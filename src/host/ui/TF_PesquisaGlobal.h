#pragma once
// The ERP's generic search dialogs. The library creates them at load as the ERP's
// other windows expect; the integration window never opens them.
#include "common/ui/TF_Single_Form5.h"

namespace rot::ui
{

class TF_PesquisaGlobal : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(const QString& nome, QWidget* parent = nullptr)
        : TF_Single_Form5(parent)
    {
        setObjectName(nome);
        setWindowTitle(QStringLiteral("Pesquisa"));
    }
};

} // namespace rot::ui
