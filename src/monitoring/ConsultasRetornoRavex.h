#pragma once
// What the Ravex route return reads and writes: the vehicle of a plate, the order checks
// with the order's row locked, and the rows of a route (return row, manifest, order
// links, the inconsistency of an unknown vehicle). Server time and user are the
// database's own (LOCALTIMESTAMP(0), the ERP's user NORAX.USUARIO_ERP()).
#include "common/Decimal.h"

#include <QString>
#include <QVariant>

namespace rot
{
class Database;
}

namespace rot::monitoring
{

// The lowest code of an active vehicle whose trimmed plate, with "-" read as a blank,
// equals the given one read the same way; null when there is none.
QVariant veiculoPorPlaca(Database& db, const QString& placa);

// Whether a manifest of the company already carries the route's id.
bool rotaImportada(Database& db, qlonglong empresa, const QString& idRota);
// Makes another run importing the same route wait until this transaction ends.
void travaRota(Database& db, qlonglong empresa, const QString& idRota);

// Locks the order's row of the company until the transaction ends (nothing when absent),
// so that a second run checks it only after the first linked it or let it go.
void travaPedido(Database& db, qlonglong empresa, qlonglong pedido);
// The order exists for the company.
bool pedidoDaEmpresa(Database& db, qlonglong empresa, qlonglong pedido);
// The order of the company is in a manifest that exists.
bool pedidoEmRomaneio(Database& db, qlonglong empresa, qlonglong pedido);
// The order of the company is cancelled or rejected (SITUACAO C or R).
bool pedidoCancelado(Database& db, qlonglong empresa, qlonglong pedido);

// The company's FRETE_PADRAO, "0" when empty.
QString fretePadrao(Database& db, qlonglong empresa);

// RETORNO_ROTEIRIZADOR of a route ("Retorno Integração RAVEX", finished).
void insereRetornoRavex(Database& db, qlonglong idRetorno, qlonglong empresa);

struct RomaneioRavex {
    qlonglong romaneio = 0;
    qlonglong empresa = 0;
    qlonglong idRetorno = 0;
    QString idRota;
    QString frete;
    Decimal kmFinal;
    qlonglong veiculo = 0;
};
void insereRomaneioRavex(Database& db, const RomaneioRavex& r);

// The order's RETORNO_ROTEIRIZADOR_PEDIDO row and the order linked to the manifest.
struct VinculoRavex {
    qlonglong idRetorno = 0;
    qlonglong empresa = 0;
    QString placa;
    Decimal ordemCarregamento;
    qlonglong pedido = 0;
    qlonglong romaneio = 0;
};
void vinculaPedidoRavex(Database& db, const VinculoRavex& v);

// "Veículo não cadastrado." of the manifest number drawn for the route.
void insereVeiculoNaoCadastrado(Database& db, qlonglong romaneio, qlonglong empresa, const QString& placa);

} // namespace rot::monitoring
