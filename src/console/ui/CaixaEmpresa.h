#pragma once
// The company box: a combo box whose shown name, when the window leaves it too little
// room, ends in "…" (with the whole name in its tooltip) instead of being clipped.
#include <QComboBox>

namespace rot::ui
{

class CaixaEmpresa : public QComboBox
{
    Q_OBJECT
public:
    explicit CaixaEmpresa(QWidget* parent = nullptr);

    // The text the box shows at its current width.
    QString textoExibido() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rot::ui
