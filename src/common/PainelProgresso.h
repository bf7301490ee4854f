#pragma once
// The progress panel over an operation or a step of it: shown from its first moment (an
// operation's at 0 with an empty label, before any question), hidden again however it ends.
#include "common/Interacao.h"

namespace rot
{

class PainelProgresso
{
public:
    explicit PainelProgresso(Interacao& ui, int maximo = 0, const QString& texto = {})
        : ui_(ui)
    {
        ui_.progressoInicia(maximo, texto);
        ui_.processaEventos();
    }
    ~PainelProgresso()
    {
        try {
            ui_.progressoTermina();
        } catch (...) {
            // the operation's own outcome is what the caller must see
        }
    }
    void avanca(int posicao)
    {
        ui_.progressoAvanca(posicao);
        ui_.processaEventos();
    }

    PainelProgresso(const PainelProgresso&) = delete;
    PainelProgresso& operator=(const PainelProgresso&) = delete;

private:
    Interacao& ui_;
};

} // namespace rot
