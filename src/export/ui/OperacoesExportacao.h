#pragma once
// The export's operations put into the console window: "Gerar" (the registration check
// first, from the pending list), "Prévia" and the three initial loads.
namespace rot::ui
{

class TF_IntegracaoPedidosRoteirizacao;

void ligaExportacao(TF_IntegracaoPedidosRoteirizacao& janela);

} // namespace rot::ui
