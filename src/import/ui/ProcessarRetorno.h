#pragma once
// "Processar Retorno" of the console: the confirmation, the company check, then the
// import core's one dispatch by the company's planner (import/DespachoRetorno.h) with the
// window's steps: the file question, Visilog's routes of the period from its route
// service, and Ravex 2.0's routes fetched by the trip-monitoring engine through the
// console's monitoring operations, handed the import wing's writer of its routes (the
// import wing knows no engine). When a run found inconsistencies the importer's window
// shows them; it belongs to the console for one click and is released on every path.
#include "console/ContextoOperacao.h"
#include "import/ui/SeletorArquivoRetorno.h"

#include <functional>

namespace rot::ui
{

class TF_IntegracaoPedidosRoteirizacao;

// How the file is asked for (the dialog by default; tests give their answer).
using SeletorRetorno
    = std::function<std::optional<ArquivoRetornoEscolhido>(TF_IntegracaoPedidosRoteirizacao&)>;

// B_ProcessarRetornoClick's work on the click's context, run by the console's operation
// runner; the console owns the importers' windows.
void processaRetornoConsole(TF_IntegracaoPedidosRoteirizacao& console, const ContextoOperacao& contexto,
    const SeletorRetorno& seletor);

// Makes the console's "Processar Retorno" run processaRetornoConsole.
void ligaProcessarRetorno(TF_IntegracaoPedidosRoteirizacao& console, SeletorRetorno seletor = {});

} // namespace rot::ui
