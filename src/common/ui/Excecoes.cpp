#include "common/ui/Excecoes.h"

#include "common/Error.h"

#include <cstdio>

namespace rot::ui
{

namespace
{
ManipuladorExcecao& atual()
{
    static ManipuladorExcecao m;
    return m;
}
} // namespace

void instalaManipulador(ManipuladorExcecao manipulador)
{
    atual() = std::move(manipulador);
}
void removeManipulador()
{
    atual() = nullptr;
}

void trataExcecao(QObject* sender, const std::exception& e)
{
    if (dynamic_cast<const Abort*>(&e))
        return; // the user was already told
    if (atual()) {
        try {
            atual()(sender, e);
            return;
        } catch (const std::exception& falha) {
            std::fprintf(stderr, "roteirizacao: %s (ao exibir: %s)\n", e.what(), falha.what());
            return;
        }
    }
    std::fprintf(stderr, "roteirizacao: %s\n", e.what());
}

} // namespace rot::ui
