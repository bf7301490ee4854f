#pragma once
// The batch tool's verbs, as the table of verbs (TabelaVerbos.cpp) runs them: a body
// given the context the common step prepared, returning the process's exit code, and for
// some verbs the checks of their own options, run before the connection is opened.
#include "cli/ContextoVerbo.h"
#include "cli/Opcoes.h"

namespace rot::cli
{

Recusa conferePedidos(const Opcoes& opcoes);
int verboPedidos(const ContextoVerbo& c);

Recusa confereSefaz(const Opcoes& opcoes);
int verboSefaz(const ContextoVerbo& c);

Recusa confereGerar(const Opcoes& opcoes);
int verboGerar(const ContextoVerbo& c);

Recusa confereAntesCarga(const Opcoes& opcoes);
Recusa confereCarga(const Opcoes& opcoes);
int verboCarga(const ContextoVerbo& c);

Recusa confereRetorno(const Opcoes& opcoes);
int verboRetorno(const ContextoVerbo& c);

int verboRoteirizados(const ContextoVerbo& c);
int verboDetalhes(const ContextoVerbo& c);
int verboDesfazer(const ContextoVerbo& c);
int verboArquivo(const ContextoVerbo& c);

Recusa confereHistorico(const Opcoes& opcoes);
int verboHistorico(const ContextoVerbo& c);

Recusa conferePendencias(const Opcoes& opcoes);
int verboPendencias(const ContextoVerbo& c);

Recusa confereAntesViagem(const Opcoes& opcoes);
Recusa confereViagem(const Opcoes& opcoes);
int verboViagem(const ContextoVerbo& c);

Recusa confereEnviarPedido(const Opcoes& opcoes);
int verboEnviarPedido(const ContextoVerbo& c);

} // namespace rot::cli
