#pragma once
// A picture of the integration console for the documentation and layout reviews, taken
// by the stand-in host from outside the library, as a user would see the window: the
// host opens it modeless, then this finds it among the application's windows, opens a
// tab, searches, saves the picture and closes it.
#include <string>

namespace captura {

// Runs the application's event loop until the picture of the open console is saved in
// `arquivo` (PNG, whole or not at all) and the console is closed. `aba` is the
// objectName of an order or initial-load tab (empty: the tab the window opened on).
// False, with the reason on standard error, when there is no console or no picture, or
// when `aba` names no tab or one the company's layout hides (then no picture is taken).
bool capturaConsole(const std::string& arquivo, const std::string& aba);

} // namespace captura
