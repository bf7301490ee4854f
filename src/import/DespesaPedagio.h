#pragma once
// The toll of a planned route posted as a trip expense of its romaneio in the fleet
// module: one trip record (LANCAMENTO_DESPESA) per romaneio, updated when it exists,
// and under it one expense item of the toll type, updated in place when it exists.
// Runs inside the import's transaction. The problems a run goes on after (no trip
// category, no supplier of the company, a trip record or an item the database refuses)
// come back as messages, one counted error each; a refused statement is undone alone
// (savepoint), so the run's transaction stays usable. Any other database error fails
// the run.
#include "common/db/Database.h"
#include "common/Decimal.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace rot::retorno
{

// What every posting of a run shares, read once.
struct CadastroPedagio {
    qlonglong tipoDespesa = 0; // the company's toll expense type (0: nothing is posted)
    QVariant categoriaViagem; // ID_CATEGORIA_VIAGEM of the company; null when not configured
    QVariant grupoDespesa; // ID_GRUPO_DESPESA of the toll type
    bool necessitaAprovacao = false;
    QVariant fornecedor; // the company's own supplier; null when there is none
    QDate hoje; // the server's date
};

struct DespesaPedagio {
    qlonglong romaneio = 0;
    qlonglong veiculo = 0;
    int entregas = 0;
    Decimal kmInicial;
    Decimal kmFinal;
    Decimal valor;
};

// The statements that read the type and the supplier (for a caller's pipeline), and
// the cadastre from their rows and the company's parameter row.
QString sqlTipoDespesa(); // :tipo -> ID_GRUPO_DESPESA, NECESSITA_APROVACAO
QString sqlFornecedorEmpresa(); // :empresa -> CODIGO_FORNECEDOR
CadastroPedagio cadastroPedagio(qlonglong tipoDespesa, const QVariant& categoriaViagem, const Result& tipo,
    const Result& fornecedor, const QDate& hoje);
// The same read on its own.
CadastroPedagio leCadastroPedagio(Database& db, qlonglong empresa, qlonglong tipoDespesa);

// One route's toll, step by step. The messages of the problems met, in order.
QStringList lancaDespesaPedagio(Database& db, const CadastroPedagio& cadastro, const DespesaPedagio& despesa);

// Many routes at once: two set-based statements under a savepoint; when the database
// refuses them, route by route as above. The messages of each route, in its order.
QList<QStringList> lancaDespesasPedagio(
    Database& db, const CadastroPedagio& cadastro, const QList<DespesaPedagio>& despesas);

} // namespace rot::retorno
