#pragma once
// What the error window needs from the database: the user text for a raw message,
// and the accounting-inconsistency path of the ERP's online accounting.
#include "common/db/Database.h"

#include <functional>

namespace rot
{

// The database's own wording for a raw message; the raw message itself when the
// database cannot be asked (a lost connection must not hide the original error) or
// has no wording for it (NULL or empty).
QString TraduzMensagemErro(Database& db, const QString& mensagem);

// Errors of the ERP's online accounting carry this mark.
bool ehErroContabil(const QString& mensagem);

// Records the failed posting's inconsistencies, lets `mostraLista` show them, and
// always clears them afterwards, also when showing them fails.
void ProcessaInconsistenciaContabil(Database& db, const std::function<void()>& mostraLista);

// The inconsistency list as the accounting window shows it.
QString sqlInconsistencias();

} // namespace rot
