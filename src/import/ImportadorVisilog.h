#pragma once
// Visilog's answer (layout 2): the route service's JSON reply, read into the read form
// of every return (import/RespostaVisilog.h) and written by the one writer
// (import/GravacaoRetorno.h) with Visilog's policy: the orders that pass the checks are
// imported and committed even when others of the same reply are rejected; the
// rejections and the routes without a plate are stored as inconsistencies
// (RETORNO_ROTEIRIZADOR_INCONSIS, key list 1) and the run's result is then 0.
#include "common/db/Database.h"
#include "import/GravacaoRetorno.h"
#include "import/RespostaVisilog.h"

#include <QString>

namespace rot::retorno
{

// The reply. A reply that does not read throws rot::Error and leaves nothing, the
// inconsistencies included; a reply without routes ("[]") writes nothing and says so
// (semRotas). A dry run (parametros.ensaio) does it all and rolls back. The policy and,
// when none is given, the run's name are Visilog's.
ResultadoImportacao importaRetornoVisilog(
    Database& db, const QString& arquivoJSon, const ParametrosImportacao& parametros);

} // namespace rot::retorno
