#pragma once
// A picture of the integration console for the documentation and layout reviews, taken
// by the stand-in host from outside the library, as a user would see the window: the
// host opens it modeless, then this finds it among the application's windows, opens a
// tab, searches, saves the picture and closes it.
#include <string>

class QString;
class QWidget;

namespace captura
{

// The open integration console among the application's windows; null when none.
QWidget* console();

// Makes a tab page current in every tab widget it sits in, outermost first (an
// initial-load tab needs its main page first). False, with the reason and the tabs there
// are on standard error, for a name that is no tab or a tab this company's layout hides:
// a picture of another tab would pass for the one asked for.
bool abreAba(QWidget* janela, const QString& nome);

// A PNG picture of the widget, written whole or not at all.
bool salva(QWidget& janela, const QString& arquivo);

// Runs the application's event loop until the picture of the open console is saved in
// `arquivo` (PNG, whole or not at all) and the console is closed. `aba` is the
// objectName of an order or initial-load tab (empty: the tab the window opened on).
// False, with the reason on standard error, when there is no console or no picture, or
// when `aba` names no tab or one the company's layout hides (then no picture is taken).
bool capturaConsole(const std::string& arquivo, const std::string& aba);

} // namespace captura
