#pragma once
// Failures of the server and of libpq as the system reports them: the message a user
// reads is a sentence (the server's own message for a statement, a Portuguese sentence
// with its cause for a connection); the statement's text, the server's position
// ("LINE 30: …"), DETAIL and HINT go to the error's context, which only the technical
// information shows. A password never appears in either.
#include "common/Error.h"

struct pg_conn;
struct pg_result;

namespace rot
{

// A statement that failed: `res` may be null (the connection's last error is used). A
// deadlock (40P01) or a serialization failure (40001) reads in Portuguese.
Error erroDaInstrucao(const pg_result* res, pg_conn* conn, const QString& sql);

// A connection that could not be opened with `conninfo`.
Error erroDeConexao(pg_conn* conn, const QString& conninfo);

// The first line of a libpq message, without its "ERROR:"/"FATAL:" marks.
QString primeiraLinha(const QString& mensagem);

} // namespace rot
