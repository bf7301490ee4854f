#pragma once
// The session the host hands over: connection parameters, language, clocks, and
// the set-up of a connection the library opens by itself.
#include "common/db/Database.h"

#include <QDateTime>
#include <QString>

namespace rot
{

// Reads (and deletes) the host's "*BDE*" rows of NORAX.NORAX_SESSION, in `n_value`
// order, as lines "NAME=value" with every "*BDE*" removed from the name.
QString CarregaParametrosConexao(Database& db);

// Value of one "NAME=value" line of a parameter list (names match without case).
QString valorParametro(const QString& lista, const QString& nome);
// A whole number from a parameter list; `padrao` when missing or not a number.
int parametroInteiro(const QString& lista, const QString& nome, int padrao);

// The server and local clocks are within three hours of each other (the bound included).
bool relogiosCompativeis(const QDateTime& servidor, const QDateTime& local);

// Why nothing of a company is shown or done: the user may not see it
// (NORAX.PERMISSAO_EMPRESA). The window and the batch tool say it in the same words.
QString textoSemAcessoEmpresa(qlonglong empresa);

// The application role a connection opened by the library or the batch tool switches
// to: the installation setting "papel", NORAX_USER when it is not set; set but empty,
// the login keeps its own rights.
QString papelAplicacao();

// Set-up of a connection the library opened itself: the role, the session's
// settings and the company from "DEFAULT COMPANY" (1 when missing or not a number).
void Database1AfterConnect(Database& db, const QString& parametros, const QString& papel);

// Empties the connection's key lists (NORAX.CLAUSULA_IN) just before a connection the
// library or the batch tool opened itself is closed: the ERP drops a session's scratch rows
// with the session, and our own sessions must leave none behind either. A transaction still
// open is rolled back first (closing would undo it anyway). Never throws: a connection that
// is already lost cannot be cleared from here.
void limpaListasDaSessao(Database& db) noexcept;

} // namespace rot
