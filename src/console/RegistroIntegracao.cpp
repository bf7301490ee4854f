#include "console/RegistroIntegracao.h"

#include "common/db/Batch.h"
#include "common/Error.h"
#include "common/PainelProgresso.h"

#include <functional>
#include <optional>
#include <QSet>
#include <QStringList>
#include <vector>

namespace rot
{

namespace
{

const QString kSequenciaPedido = QStringLiteral("NORAX_VEN.SQ_PEDIDO_INTEGRACAO");
const QString kSequenciaCliente = QStringLiteral("NORAX_VEN.SQ_CLIENTE_INTEGRACAO");

// Records per batch: one round trip each, and the progress moves between batches.
constexpr int kRegistrosPorLote = 500;

// Q_AtualizaPedidoIntegracao: update the order's row, or insert it with the key drawn
// for the record when there is none. The key is drawn beforehand and bound, so a batch
// sent again after a failure writes the same keys.
const QString kAtualizaPedidoIntegracao = QStringLiteral(
    "WITH upd AS (\n"
    "  UPDATE NORAX_VEN.PEDIDO_INTEGRACAO\n"
    "     SET SITUACAO_PEDIDO = :situacao_pedido,\n"
    "         SITUACAO_INTEGRACAO = :situacao_integracao,\n"
    "         NOME_ARQUIVO = :nome_arquivo\n"
    "   WHERE SEQUENCIAL_PEDIDO = CAST(:sequencial_pedido AS bigint)\n"
    "  RETURNING 1)\n"
    "INSERT INTO NORAX_VEN.PEDIDO_INTEGRACAO\n"
    "       (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO)\n"
    "SELECT CAST(:id AS bigint), CAST(:sequencial_pedido AS bigint), CAST(:situacao_pedido AS varchar),\n"
    "       CAST(:situacao_integracao AS varchar), CAST(:nome_arquivo AS varchar)\n"
    " WHERE NOT EXISTS (SELECT 1 FROM upd)");

// The same for a whole batch of distinct orders in one statement: the rows of the
// orders that have one are updated, the others inserted with their keys. Each order's
// values travel in arrays, in the batch's order.
const QString kAtualizaPedidosIntegracao = QStringLiteral(
    "WITH V AS (\n"
    "  SELECT * FROM unnest(CAST(:ids AS bigint[]), CAST(:pedidos AS bigint[]),\n"
    "                       CAST(:situacoes_pedido AS varchar[]), CAST(:situacoes_integracao AS varchar[]))\n"
    "         AS V(ID, PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO)),\n"
    "upd AS (\n"
    "  UPDATE NORAX_VEN.PEDIDO_INTEGRACAO P\n"
    "     SET SITUACAO_PEDIDO = V.SITUACAO_PEDIDO,\n"
    "         SITUACAO_INTEGRACAO = V.SITUACAO_INTEGRACAO,\n"
    "         NOME_ARQUIVO = :nome_arquivo\n"
    "    FROM V\n"
    "   WHERE P.SEQUENCIAL_PEDIDO = V.PEDIDO\n"
    "  RETURNING P.SEQUENCIAL_PEDIDO)\n"
    "INSERT INTO NORAX_VEN.PEDIDO_INTEGRACAO\n"
    "       (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO)\n"
    "SELECT V.ID, V.PEDIDO, V.SITUACAO_PEDIDO, V.SITUACAO_INTEGRACAO, CAST(:nome_arquivo AS varchar)\n"
    "  FROM V\n"
    " WHERE NOT EXISTS (SELECT 1 FROM upd WHERE upd.SEQUENCIAL_PEDIDO = V.PEDIDO)");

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

// The same for a whole batch of distinct customers in one statement.
const QString kAtualizaClientesIntegracao
    = QStringLiteral("WITH V AS (\n"
                     "  SELECT * FROM unnest(CAST(:ids AS bigint[]), CAST(:clientes AS bigint[]),\n"
                     "                       CAST(:situacoes_integracao AS varchar[]))\n"
                     "         AS V(ID, CLIENTE, SITUACAO_INTEGRACAO)),\n"
                     "upd AS (\n"
                     "  UPDATE NORAX_VEN.CLIENTE_INTEGRACAO C\n"
                     "     SET SITUACAO_INTEGRACAO = V.SITUACAO_INTEGRACAO,\n"
                     "         NOME_ARQUIVO = :nome_arquivo\n"
                     "    FROM V\n"
                     "   WHERE C.CODIGO_CLIENTE = V.CLIENTE\n"
                     "  RETURNING C.CODIGO_CLIENTE)\n"
                     "INSERT INTO NORAX_VEN.CLIENTE_INTEGRACAO\n"
                     "       (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, SITUACAO_INTEGRACAO, NOME_ARQUIVO)\n"
                     "SELECT V.ID, V.CLIENTE, V.SITUACAO_INTEGRACAO, CAST(:nome_arquivo AS varchar)\n"
                     "  FROM V\n"
                     " WHERE NOT EXISTS (SELECT 1 FROM upd WHERE upd.CODIGO_CLIENTE = V.CLIENTE)");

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
    if (db.scalar(QStringLiteral("SELECT to_regclass(:sequencia)"),
              { { QStringLiteral("sequencia"), sequencia } })
            .isNull())
        throw Error(QStringLiteral("Sequence %1 não existe!").arg(sequencia));
}

// The next `quantidade` values of the sequence, drawn in order in one statement.
QList<qlonglong> sorteiaChaves(Database& db, const QString& sequencia, int quantidade)
{
    Result r;
    try {
        r = db.exec(QStringLiteral("SELECT nextval(CAST(:sequencia AS regclass)) AS ID\n"
                                   "  FROM generate_series(1, CAST(:quantidade AS int)) AS G(N)\n"
                                   " ORDER BY G.N"),
            { { QStringLiteral("sequencia"), sequencia }, { QStringLiteral("quantidade"), quantidade } });
    } catch (const Error&) {
        throw Error(QStringLiteral("Sequence %1 não existe!").arg(sequencia));
    }
    QList<qlonglong> chaves;
    chaves.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i)
        chaves.append(r.value(i, 0).toLongLong());
    return chaves;
}

// The progress panel over a recording when there is a user to show it to.
class Progresso
{
public:
    Progresso(Interacao* ui, int total, const QString& texto)
    {
        if (ui)
            painel_.emplace(*ui, total, texto);
    }
    void avanca(int feitos)
    {
        if (painel_)
            painel_->avanca(feitos);
    }

private:
    std::optional<PainelProgresso> painel_;
};

// Writes a batch of orders with one statement, when no order repeats in it (a repeat
// must find the row its first record wrote). False when it wrote nothing: a repeat, or
// a record the server refused (the statement is undone as a whole, and the batch one
// statement per record then stops exactly there).
bool gravaPedidosDeUmaVez(Database& db, const std::vector<Params>& registros, const QString& nomeArquivo)
{
    QSet<qlonglong> vistos;
    QList<qlonglong> ids, pedidos;
    QStringList situacoesPedido, situacoesIntegracao;
    for (const Params& p : registros) {
        const qlonglong pedido = p.value(QStringLiteral("sequencial_pedido")).toLongLong();
        if (vistos.contains(pedido))
            return false;
        vistos.insert(pedido);
        ids << p.value(QStringLiteral("id")).toLongLong();
        pedidos << pedido;
        situacoesPedido << p.value(QStringLiteral("situacao_pedido")).toString();
        situacoesIntegracao << p.value(QStringLiteral("situacao_integracao")).toString();
    }
    try {
        Savepoint passo(db);
        db.exec(kAtualizaPedidosIntegracao,
            { { QStringLiteral("ids"), arrayLiteral(ids) },
                { QStringLiteral("pedidos"), arrayLiteral(pedidos) },
                { QStringLiteral("situacoes_pedido"), arrayLiteral(situacoesPedido) },
                { QStringLiteral("situacoes_integracao"), arrayLiteral(situacoesIntegracao) },
                { QStringLiteral("nome_arquivo"), nomeArquivo } });
        passo.release();
        return true;
    } catch (const Error&) {
        return false;
    }
}

// The customers' counterpart: one statement for a batch in which no customer repeats
// and every code reads as a number (otherwise the statements one by one stop at the
// record the server refuses).
bool gravaClientesDeUmaVez(Database& db, const std::vector<Params>& registros, const QString& nomeArquivo)
{
    QSet<qlonglong> vistos;
    QList<qlonglong> ids, clientes;
    QStringList situacoes;
    for (const Params& p : registros) {
        bool numero = false;
        const qlonglong cliente = p.value(QStringLiteral("codigo_cliente")).toString().toLongLong(&numero);
        if (!numero || vistos.contains(cliente))
            return false;
        vistos.insert(cliente);
        ids << p.value(QStringLiteral("id")).toLongLong();
        clientes << cliente;
        situacoes << p.value(QStringLiteral("situacao_integracao")).toString();
    }
    try {
        Savepoint passo(db);
        db.exec(kAtualizaClientesIntegracao,
            { { QStringLiteral("ids"), arrayLiteral(ids) },
                { QStringLiteral("clientes"), arrayLiteral(clientes) },
                { QStringLiteral("situacoes_integracao"), arrayLiteral(situacoes) },
                { QStringLiteral("nome_arquivo"), nomeArquivo } });
        passo.release();
        return true;
    } catch (const Error&) {
        return false;
    }
}

// Records `total` records in batches: `parametros(i)` gives the values of record i
// (throwing for one it cannot read), a key drawn from `sequencia` is bound as :id.
// `deUmaVez`, when given, may write a whole batch with one statement (true when it
// did); otherwise its statements go together in one round trip. A record that cannot
// be read, or that the server refuses, stops the recording there with the records
// before it written.
void registraEmLotes(Database& db, int total, const QString& sequencia, const QString& sql,
    const std::function<Params(int)>& parametros, Progresso& progresso,
    const std::function<bool(const std::vector<Params>&)>& deUmaVez = {})
{
    for (int inicio = 0; inicio < total; inicio += kRegistrosPorLote) {
        const int fim = qMin(total, inicio + kRegistrosPorLote);
        std::vector<Params> registros;
        std::optional<Error> ilegivel;
        for (int i = inicio; i < fim && !ilegivel; ++i) {
            try {
                registros.push_back(parametros(i));
            } catch (const Error& e) {
                ilegivel = e;
            }
        }
        if (!registros.empty()) {
            const QList<qlonglong> chaves = sorteiaChaves(db, sequencia, int(registros.size()));
            for (size_t i = 0; i < registros.size(); ++i)
                registros[i].bind(QStringLiteral("id"), chaves.value(qsizetype(i)));
            if (!deUmaVez || !deUmaVez(registros)) {
                Batch lote(db);
                for (const Params& registro : registros)
                    lote.add(sql, registro);
                lote.run();
            }
        }
        if (ilegivel)
            throw *ilegivel;
        progresso.avanca(fim);
    }
}

} // namespace

void RegistraPedidosIntegrados(
    Database& db, const QList<PedidoIntegrado>& pedidos, const QString& nomeArquivo, Interacao* ui)
{
    if (pedidos.isEmpty())
        return;
    Progresso progresso(ui, int(pedidos.size()), QStringLiteral("Registrando os pedidos enviados..."));
    garanteSequencia(db, kSequenciaPedido);
    registraEmLotes(
        db, int(pedidos.size()), kSequenciaPedido, kAtualizaPedidoIntegracao,
        [&](int i) {
            const PedidoIntegrado& pedido = pedidos[i];
            return Params { { QStringLiteral("sequencial_pedido"), numeroPedido(pedido.sequencialPedido) },
                { QStringLiteral("situacao_pedido"), pedido.situacaoPedido },
                { QStringLiteral("situacao_integracao"), pedido.situacaoIntegracao },
                { QStringLiteral("nome_arquivo"), nomeArquivo } };
        },
        progresso,
        [&](const std::vector<Params>& registros) {
            return gravaPedidosDeUmaVez(db, registros, nomeArquivo);
        });
}

void RegistraClientesIntegrados(
    Database& db, const QList<ClienteIntegrado>& clientes, const QString& nomeArquivo, Interacao* ui)
{
    if (clientes.isEmpty())
        return;
    Progresso progresso(ui, int(clientes.size()), QStringLiteral("Registrando os clientes enviados..."));
    registraEmLotes(
        db, int(clientes.size()), kSequenciaCliente, kAtualizaClienteIntegracao,
        [&](int i) {
            const ClienteIntegrado& cliente = clientes[i];
            return Params { { QStringLiteral("codigo_cliente"), cliente.codigoCliente.trimmed() },
                { QStringLiteral("situacao_integracao"), cliente.situacaoIntegracao },
                { QStringLiteral("nome_arquivo"), nomeArquivo } };
        },
        progresso,
        [&](const std::vector<Params>& registros) {
            return gravaClientesDeUmaVez(db, registros, nomeArquivo);
        });
}

} // namespace rot
