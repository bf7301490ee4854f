#include "monitoring/ConsultasRetornoRavex.h"

#include "common/db/Database.h"

namespace rot::monitoring
{

bool rotaImportada(Database& db, qlonglong empresa, const QString& idRota)
{
    return !db.scalar(
                  QStringLiteral("SELECT 1 FROM NORAX_VEN.ROMANEIO\n"
                                 " WHERE CODIGO_EMPRESA = :empresa AND ID_INTEGRACAO_RAVEX = :rota LIMIT 1"),
                  { { "empresa", empresa }, { "rota", idRota } })
                .isNull();
}

void travaRota(Database& db, qlonglong empresa, const QString& idRota)
{
    db.exec(QStringLiteral(
                "SELECT pg_advisory_xact_lock(hashtextextended(\n"
                "         'ravex-rota/' || CAST(:empresa AS varchar) || '/' || CAST(:rota AS varchar), 0))"),
        { { "empresa", empresa }, { "rota", idRota } });
}

} // namespace rot::monitoring
