#pragma once
// The progress panel over a whole operation: shown at 0 with an empty label from its
// first moment (before any question), hidden again however the operation ends.
#include "common/Interacao.h"

namespace rot
{

class PainelProgresso
{
public:
    explicit PainelProgresso(Interacao& ui)
        : ui_(ui)
    {
        ui_.progressoInicia(0, QString());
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
    PainelProgresso(const PainelProgresso&) = delete;
    PainelProgresso& operator=(const PainelProgresso&) = delete;

private:
    Interacao& ui_;
};

} // namespace rot
