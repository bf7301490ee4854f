#include "common/ui/ExecutorOperacao.h"

#include "common/Error.h"
#include "common/Interacao.h"
#include "common/ui/Excecoes.h"

namespace rot::ui
{

ExecutorOperacao::ExecutorOperacao(QWidget* barra, std::function<Interacao&()> interacao, QWidget* painel)
    : barra_(barra)
    , interacao_(std::move(interacao))
    , painel_(painel)
{
}

bool ExecutorOperacao::executa(QObject* origem, const std::function<void()>& operacao)
{
    if (ocupado_)
        return false;
    ocupado_ = true;
    const bool barraHabilitada = barra_ && barra_->isEnabled();
    if (barra_)
        barra_->setEnabled(false);
    // Restores the window on every path, an exception in between included.
    struct Fim {
        ExecutorOperacao& e;
        bool barraHabilitada;
        ~Fim()
        {
            try {
                e.interacao_().progressoTermina();
            } catch (...) {
                // the panel is gone with its window
            }
            if (e.painel_)
                e.painel_->hide();
            if (e.barra_ && barraHabilitada)
                e.barra_->setEnabled(true);
            e.ocupado_ = false;
        }
    } fim { *this, barraHabilitada };

    try {
        operacao();
        return true;
    } catch (const Abort&) {
        return false; // the user was told, or chose to stop
    } catch (const std::exception& e) {
        trataExcecao(origem, e);
        return false;
    }
}

} // namespace rot::ui
