#include "support/db/RetratoBanco.h"

#include "common/db/Database.h"
#include "common/db/Result.h"

#include <QStringList>

namespace rot::test
{

RetratoBanco retratoDoBanco(Database& db)
{
    // One statement per table, composed by the server from the catalogue (identifiers
    // quoted by format's %I); the rows in a stable order of their text.
    const Result consultas = db.exec(QStringLiteral(
        "SELECT c.table_schema || '.' || c.table_name,"
        "       format('SELECT count(*) || '':'' || coalesce(md5(string_agg(r, ''|'' ORDER BY r)), '''')"
        "                 FROM (SELECT concat_ws(''\x1f'', %s) AS r FROM %I.%I %s) t',"
        "              string_agg(format('%I::text', c.column_name), ', ' ORDER BY c.ordinal_position),"
        "              c.table_schema, c.table_name,"
        // The authentication's row holds the token's life: like the token itself, the
        // engine's own and kept whatever becomes of a run.
        "              CASE WHEN c.table_name = 'integracao_recurso'"
        "                   THEN 'WHERE nome_recurso IS DISTINCT FROM ''Authenticate''' ELSE '' END)"
        "  FROM information_schema.columns c"
        "  JOIN information_schema.tables t USING (table_schema, table_name)"
        " WHERE t.table_type = 'BASE TABLE' AND c.table_schema LIKE 'norax%'"
        "   AND c.data_type NOT LIKE 'timestamp%' AND c.data_type NOT LIKE 'time %'"
        "   AND c.data_type NOT IN ('date', 'time', 'interval')"
        // The journal is written after a run has ended, in a statement of its own: a cut
        // between the two leaves the whole run without its entry, by design.
        "   AND c.table_name NOT IN ('clausula_in_sessao')"
        "   AND c.table_name NOT LIKE 'roteirizacao\\_diario%'"
        " GROUP BY c.table_schema, c.table_name"));
    RetratoBanco retrato;
    for (int i = 0; i < consultas.rowCount(); ++i)
        retrato.insert(
            consultas.value(i, 0).toString(), db.scalar(consultas.value(i, 1).toString()).toString());
    return retrato;
}

QString tabelasDiferentes(const RetratoBanco& a, const RetratoBanco& b)
{
    QStringList nomes;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (b.value(it.key()) != it.value())
            nomes << it.key();
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            nomes << it.key();
    return nomes.join(QStringLiteral(", "));
}

} // namespace rot::test
