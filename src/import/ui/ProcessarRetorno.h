#pragma once
// "Processar Retorno" of the console: the confirmation, the company check and, by the
// company's planner, the return file handed to its importer, whose window shows the
// inconsistencies when the run found any; Visilog's routes come from its route service;
// Ravex 2.0's are fetched and imported by the trip-monitoring engine, through the
// console's monitoring operations (the import wing knows no engine). The importer or engine window belongs to
// the console for one click and is released on every path.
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
