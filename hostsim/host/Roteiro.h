#pragma once
// A user's session in the integration window, played by the stand-in host from a script,
// from outside the library: clicks on widgets by objectName, answers to the questions and
// messages as they appear, files chosen in the file dialogs, pictures of the windows.
// It serves the end-to-end scenarios and the pictures of the user guide.
//
// One step per line ('#' starts a comment):
//   aba OBJECTNAME           make that tab of the console current
//   clica OBJECTNAME         click that button of the window in front (a dialog, or the console)
//   responde TEXTO           wait for a message box and press its button TEXTO ("Sim", "OK"...)
//   conclui                  wait for the console to be idle, closing each message that
//                            only has an OK button on the way
//   escolhe CAMINHO [simular] wait for a file dialog, choose the file (ticking "Simular")
//   seleciona LISTA TEXTO    make current the first row of that list showing TEXTO in a cell
//   empresa N                pick company N in the console's company box, as a user does
//   espera OBJECTNAME        wait for a window of that objectName to be in front, its
//                            progress bars (if any) at their end
//   foto ARQUIVO.png         picture of the window in front once it is idle (in the
//                            pictures folder)
//   fecha                    close the dialog in front
//   fim                      close the window the host opened (the console, or with
//                            --romaneio the manifest's trip-monitoring window)
// Every message box is printed ("mensagem: <title>: <text>"), so a scenario can check
// what the user was told. A step waits up to 60 s for what it needs.
#include <string>

namespace roteiro
{

// Runs the script in the open console. False, with the step that failed on standard
// error, when a step could not be done; the console is closed either way.
bool executaRoteiro(const std::string& arquivo, const std::string& pastaFotos);

} // namespace roteiro
