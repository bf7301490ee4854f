#pragma once
// Visilog's answer (layout 2): the routes of the route service's JSON reply become
// romaneios. Unlike the file importers, the orders that pass the checks are imported and
// committed even when others of the same reply are rejected; the rejections and the
// routes without a plate are stored as inconsistencies (RETORNO_ROTEIRIZADOR_INCONSIS,
// key list 1) and the run's result is then 0. Orders are locked before they are checked
// and linked, so two runs never link one order twice.
#include "common/db/Database.h"
#include "import/ProcessamentoRetorno.h"
#include "import/RespostaVisilog.h"

#include <QString>

namespace rot::retorno
{

// The reply (import/RespostaVisilog.h). A reply that does not read throws rot::Error
// and leaves nothing, the inconsistencies included; a reply without routes ("[]")
// writes nothing and says so (semRotas). A dry run (parametros.ensaio) does it all and
// rolls back.
ResultadoImportacao importaRetornoVisilog(
    Database& db, const QString& arquivoJSon, const ParametrosImportacao& parametros);

inline constexpr const char* kArquivoVisilog = "WSVisilog.txt";

} // namespace rot::retorno
