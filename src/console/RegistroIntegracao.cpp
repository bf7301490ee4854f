#include "console/RegistroIntegracao.h"

#include "common/Error.h"
#include "common/Funcoes.h"

namespace rot {

namespace {

const QString kSequenciaPedido = QStringLiteral("NORAX_VEN.SQ_PEDIDO_INTEGRACAO");

// Q_AtualizaPedidoIntegracao: draw the next key, then update the order's row, or insert
// it with that key when there is none; one round trip per order. The draw is a
// materialized CTE read by both branches: it runs exactly once, whichever branch
// writes (the update reads it when it finds the row, the insert otherwise).
const QString kAtualizaPedidoIntegracao = QStringLiteral(
    "WITH seq AS MATERIALIZED (SELECT nextval(CAST(:sequencia AS regclass)) AS id),\n"
    "upd AS (\n"
    "  UPDATE NORAX_VEN.PEDIDO_INTEGRACAO\n"
    "     SET SITUACAO_PEDIDO = :situacao_pedido,\n"
    "         SITUACAO_INTEGRACAO = :situacao_integracao,\n"
    "         NOME_ARQUIVO = :nome_arquivo\n"
    "    FROM seq\n"
    "   WHERE SEQUENCIAL_PEDIDO = CAST(:sequencial_pedido AS bigint)\n"
    "  RETURNING 1)\n"
    "INSERT INTO NORAX_VEN.PEDIDO_INTEGRACAO\n"
    "       (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO)\n"
    "SELECT seq.id, CAST(:sequencial_pedido AS bigint), CAST(:situacao_pedido AS varchar),\n"
    "       CAST(:situacao_integracao AS varchar), CAST(:nome_arquivo AS varchar)\n"
    "  FROM seq\n"
    " WHERE NOT EXISTS (SELECT 1 FROM upd)");

// Q_AtualizaClienteIntegracao: the same for the customer register; the code travels as
// text and the server reads it as a number.
const QString kAtualizaClienteIntegracao = QStringLiteral(
    "WITH upd AS (\n"
    "  UPDATE NORAX_VEN.CLIENTE_INTEGRACAO\n"
    "     SET SITUACAO_INTEGRACAO = :situacao_integracao,\n"
    "         NOME_ARQUIVO = :nome_arquivo\n"
    "   WHERE CODIGO_CLIENTE = CAST(:codigo_cliente AS bigint)\n"
    "  RETURNING 1)\n"
    "INSERT INTO NORAX_VEN.CLIENTE_INTEGRACAO\n"
    "       (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, SITUACAO_INTEGRACAO, NOME_ARQUIVO)\n"
    "SELECT CAST(:id AS bigint), CAST(:codigo_cliente AS bigint), CAST(:situacao_integracao AS varchar),\n"
    "       CAST(:nome_arquivo AS varchar)\n"
    " WHERE NOT EXISTS (SELECT 1 FROM upd)");

qlonglong numeroPedido(const QString& texto)
{
    bool ok = false;
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("\"%1\" não é um número de pedido válido.").arg(texto),
                    QStringLiteral("RegistraPedidosIntegrados"));
    return numero;
}

// The same refusal as a failed draw, checked once before the first order.
void garanteSequencia(Database& db, const QString& sequencia)
{
    if (db.scalar(QStringLiteral("SELECT to_regclass(:sequencia)"), { { QStringLiteral("sequencia"), sequencia } })
            .isNull())
        throw Error(QStringLiteral("Sequence %1 não existe!").arg(sequencia));
}

void registraPedido(Database& db, const PedidoIntegrado& pedido, const QString& nomeArquivo)
{
    // a key is drawn for every order, also when its row exists and the value goes unused
    db.exec(kAtualizaPedidoIntegracao, { { QStringLiteral("sequencia"), kSequenciaPedido },
                                         { QStringLiteral("sequencial_pedido"), numeroPedido(pedido.sequencialPedido) },
                                         { QStringLiteral("situacao_pedido"), pedido.situacaoPedido },
                                         { QStringLiteral("situacao_integracao"), pedido.situacaoIntegracao },
                                         { QStringLiteral("nome_arquivo"), nomeArquivo } });
}

} // namespace

void RegistraPedidosIntegrados(Database& db, const QList<PedidoIntegrado>& pedidos, const QString& nomeArquivo,
                               const std::function<void()>& aoTerminar)
{
    if (pedidos.isEmpty())
        return;
    // The search after recording runs once, not after every order: the lists end the
    // same and a long export does not reopen them hundreds of times.
    try {
        garanteSequencia(db, kSequenciaPedido);
        for (const PedidoIntegrado& pedido : pedidos)
            registraPedido(db, pedido, nomeArquivo);
    } catch (...) {
        if (aoTerminar) {
            try {
                aoTerminar();
            } catch (...) {
                // the recording's own failure is the one the caller must see
            }
        }
        throw;
    }
    if (aoTerminar)
        aoTerminar();
}

void RegistraClientesIntegrados(Database& db, const QList<ClienteIntegrado>& clientes, const QString& nomeArquivo)
{
    for (const ClienteIntegrado& cliente : clientes) {
        const qlonglong id = ProximoSequencial(db, QStringLiteral("NORAX_VEN.SQ_CLIENTE_INTEGRACAO"));
        db.exec(kAtualizaClienteIntegracao, { { QStringLiteral("id"), id },
                                              { QStringLiteral("codigo_cliente"), cliente.codigoCliente.trimmed() },
                                              { QStringLiteral("situacao_integracao"), cliente.situacaoIntegracao },
                                              { QStringLiteral("nome_arquivo"), nomeArquivo } });
    }
}

} // namespace rot
