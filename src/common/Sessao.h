#pragma once
// The session the host hands over: connection parameters, language, clocks, and
// the set-up of a connection the library opens by itself.
#include "common/db/Database.h"

#include <QDateTime>
#include <QString>

namespace rot {

// Reads (and deletes) the host's "*BDE*" rows of NORAX.NORAX_SESSION, in `n_value`
// order, as lines "NAME=value" with every "*BDE*" removed from the name.
QString CarregaParametrosConexao(Database& db);

// Value of one "NAME=value" line of a parameter list (names match without case).
QString valorParametro(const QString& lista, const QString& nome);
// A whole number from a parameter list; `padrao` when missing or not a number.
int parametroInteiro(const QString& lista, const QString& nome, int padrao);

// The server and local clocks are within three hours of each other (the bound included).
bool relogiosCompativeis(const QDateTime& servidor, const QDateTime& local);

// Set-up of a connection the library opened itself: the role, the session's
// settings and the company from "DEFAULT COMPANY" (1 when missing or not a number).
void Database1AfterConnect(Database& db, const QString& parametros, const QString& papel);

} // namespace rot
