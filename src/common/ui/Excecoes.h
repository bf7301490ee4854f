#pragma once
// Where exceptions that escape an event handler go: the error window once the host
// has synchronised, standard error before that. The silent abort ends quietly.
#include <exception>
#include <functional>
#include <QObject>

namespace rot::ui
{

using ManipuladorExcecao = std::function<void(QObject* sender, const std::exception&)>;

void instalaManipulador(ManipuladorExcecao manipulador);
void removeManipulador();
void trataExcecao(QObject* sender, const std::exception& e);

// Runs an event handler body; whatever escapes it is handed to the handler.
template <typename F> void protege(QObject* sender, F&& corpo)
{
    try {
        corpo();
    } catch (const std::exception& e) {
        trataExcecao(sender, e);
    }
}

} // namespace rot::ui
