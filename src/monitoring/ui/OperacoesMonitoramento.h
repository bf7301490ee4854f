#pragma once
// The trip-monitoring engine's paths put into the console window: "Enviar" hands the
// current pending order to the engine's order send, and the vehicles' "Enviar" sends each
// ticked vehicle through one engine window; "Processar Retorno" of a Ravex 2.0 company
// fetches its routes and hands them to the import wing's writer the console passes in. The engine's window is
// shown modally at the end so the user reads its log.
#include <functional>

namespace rot::ui
{

class TF_IntegracaoPedidosRoteirizacao;
class TF_IntegracaoMonitoramentoViagens;

// How the engine's window is shown for reading once its operations ran (exec() by
// default; tests read its log and go on).
using ExibicaoMonitoramento = std::function<void(TF_IntegracaoMonitoramentoViagens&)>;

void ligaMonitoramento(TF_IntegracaoPedidosRoteirizacao& janela, ExibicaoMonitoramento exibe = {});

} // namespace rot::ui
