#pragma once
// The journal entry of a "Gerar" (a preview too): the planner, the files as written, and
// the orders ticked for the run with its outcome.
#include "common/diario/Diario.h"
#include "common/LinhasGrade.h"
#include "export/ExportacaoPedidos.h"

namespace rot
{

// `r` is null when the run ended in an exception (a refusal or a failure). Never throws.
void registraExportacao(Database& db, const ParametrosExportacao& p, const LinhasGrade& marcadas,
    const ResultadoExportacao* r, diario::Desfecho desfecho, const QString& mensagem) noexcept;

} // namespace rot
