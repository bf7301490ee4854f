#pragma once
// Visilog's answer (layout 2): the routes of the route service's JSON reply become
// romaneios. Unlike the file importers, the orders that pass the checks are imported and
// committed even when others of the same reply are rejected; the rejections and the
// routes without a plate are stored as inconsistencies (RETORNO_ROTEIRIZADOR_INCONSIS,
// key list 1) and the run's result is then 0. Orders are locked while they are checked
// and linked, so two runs never link one order twice.
#include "common/db/Database.h"
#include "import/ProcessamentoRetorno.h"

#include <QString>

namespace rot::retorno
{

// The reply: a JSON array of routes {ROT_PLACA, ROT_CODROTA, ROT_LISTPED: [{PED_DOC,
// PED_ROTA_SEQ, PED_ROTA}]}. A reply that is not that (not JSON, not an array of objects,
// a member missing or of the wrong kind) throws rot::Error and leaves nothing, the
// inconsistencies included. A dry run (parametros.ensaio) does it all and rolls back.
ResultadoImportacao importaRetornoVisilog(
    Database& db, const QString& arquivoJSon, const ParametrosImportacao& parametros);

inline constexpr const char* kArquivoVisilog = "WSVisilog.txt";

} // namespace rot::retorno
