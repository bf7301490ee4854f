#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"

namespace rot::ui {

TF_IntegracaoPedidosRoteirizacao::TF_IntegracaoPedidosRoteirizacao(Database& db, QWidget* parent)
    : TF_Single_Form5(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("F_IntegracaoPedidosRoteirizacao"));
    setWindowTitle(QStringLiteral("Integração Roteirização"));
    resize(1100, 680);
}

} // namespace rot::ui
