#pragma once
// The integration console: the one window a logistics user works in.
#include "host/ui/TF_Single_Form5.h"

namespace rot {
class Database;
}

namespace rot::ui {

class TF_IntegracaoPedidosRoteirizacao : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_IntegracaoPedidosRoteirizacao(Database& db, QWidget* parent = nullptr);

private:
    Database& db_;
};

} // namespace rot::ui
