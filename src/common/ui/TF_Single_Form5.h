#pragma once
// The base window of the system: a white toolbar panel with the exit button, Esc to
// close through that button and Enter to move to the next field (or the next grid column).
#include <QDialog>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace rot::ui
{

class TF_Single_Form5 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QWidget* Panel_ToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* B_Sair = nullptr;
    QMenu* menuSair = nullptr;
    QAction* Sair1 = nullptr;

    // Adds a toolbar button after the ones already there.
    QToolButton* adicionaBotao(
        const QString& objectName, const QString& texto, const QString& dica = {}, const QIcon& icone = {});
    // Where derived windows put their content, below the toolbar.
    QVBoxLayout* conteudo() const { return conteudo_; }

public slots:
    void B_SairClick();
    void Sair1Click();

protected:
    void FormCreate();
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Enter: the next control, or the next column of a grid; false when not handled.
    bool FormKeyPress(QKeyEvent* event);

private:
    QVBoxLayout* conteudo_ = nullptr;
};

} // namespace rot::ui
