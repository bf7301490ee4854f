#pragma once
// The one way a window runs an operation: the toolbar is disabled while it runs, so an
// action cannot be started again from a repaint; the progress panel is hidden on every
// path; a user's abort (rot::Abort) ends quietly; any other error goes to the error
// window. Operations themselves are plain functions of their wing: the window only
// gathers their inputs and hands the call to the runner.
#include <functional>
#include <QPointer>
#include <QWidget>

namespace rot
{
class Interacao;
}

namespace rot::ui
{

class ExecutorOperacao
{
public:
    // `barra`: what is disabled while an operation runs (the toolbar; may be null).
    // `interacao`: gives the seam whose progress is ended afterwards; `painel`: the
    // window's progress panel, hidden afterwards whichever seam is in use (may be null).
    ExecutorOperacao(QWidget* barra, std::function<Interacao&()> interacao, QWidget* painel = nullptr);

    // Runs `operacao` unless another one is running (then it is ignored and false is
    // returned). True when the operation ended normally.
    bool executa(QObject* origem, const std::function<void()>& operacao);
    bool ocupado() const { return ocupado_; }

private:
    QPointer<QWidget> barra_;
    std::function<Interacao&()> interacao_;
    QPointer<QWidget> painel_;
    bool ocupado_ = false;
};

} // namespace rot::ui
