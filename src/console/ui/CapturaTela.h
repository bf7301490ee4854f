#pragma once
// A picture of the console for the documentation: when ROT_SCREENSHOT names a PNG file,
// the shown console opens the tab named by ROT_SCREENSHOT_ABA (the objectName of an
// order or initial-load tab; "Pendentes" when unset), searches as the user would,
// saves a picture of itself into that file and closes.

namespace rot::ui {

class TF_IntegracaoPedidosRoteirizacao;

bool capturaSolicitada();
void agendaCaptura(TF_IntegracaoPedidosRoteirizacao& janela);

} // namespace rot::ui
