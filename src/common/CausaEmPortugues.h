#pragma once
// The causes that reach a user from below this system (the C library's strerror, Qt's
// errorString(), the JSON and XML readers, libpq and the server) come in English. One
// table puts the known ones in Portuguese where a message is shown; the original text
// goes to the technical details.
#include <QString>

namespace rot
{

// `mensagem` with every known English cause in it put in Portuguese (the rest as it is).
QString causaEmPortugues(const QString& mensagem);

// What the technical details add when the shown message was translated: the original
// text, else nothing.
QString originalDaCausa(const QString& mensagem);

} // namespace rot
