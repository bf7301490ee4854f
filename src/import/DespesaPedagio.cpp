#include "import/DespesaPedagio.h"

#include "common/Error.h"

#include <functional>

namespace rot::retorno
{

namespace
{

const QString kSemCategoria
    = QStringLiteral("Não foi configurado a Categoria de Viagem no Parametros de Vendas.");
const QString kSemFornecedor = QStringLiteral("Não Existe nenhuma Fornecedor vinculados a Empresa.");

// The routes' values as arrays, one element per route, in order.
Params parametrosRotas(const CadastroPedagio& c, const QList<DespesaPedagio>& despesas)
{
    QList<qlonglong> romaneios, veiculos, entregas;
    QStringList kmsIniciais, kmsFinais, valores;
    for (const DespesaPedagio& d : despesas) {
        romaneios << d.romaneio;
        veiculos << d.veiculo;
        entregas << d.entregas;
        kmsIniciais << d.kmInicial.toString();
        kmsFinais << d.kmFinal.toString();
        valores << d.valor.toString();
    }
    return { { QStringLiteral("romaneios"), arrayLiteral(romaneios) },
        { QStringLiteral("veiculos"), arrayLiteral(veiculos) },
        { QStringLiteral("entregas"), arrayLiteral(entregas) },
        { QStringLiteral("kms_iniciais"), arrayLiteral(kmsIniciais) },
        { QStringLiteral("kms_finais"), arrayLiteral(kmsFinais) },
        { QStringLiteral("valores"), arrayLiteral(valores) },
        // A missing category or supplier is written as none (not as a code 0 that
        // names nothing): its own message is the route's one inconsistency about it.
        { QStringLiteral("categoria"), c.categoriaViagem }, { QStringLiteral("fornecedor"), c.fornecedor },
        { QStringLiteral("tipo"), c.tipoDespesa }, { QStringLiteral("grupo"), c.grupoDespesa },
        { QStringLiteral("situacao"), c.necessitaAprovacao ? QStringLiteral("P") : QStringLiteral("A") },
        { QStringLiteral("hoje"), c.hoje } };
}

const QString kRotas = QStringLiteral(
    "V AS (SELECT * FROM unnest(CAST(:romaneios AS bigint[]), CAST(:veiculos AS bigint[]),\n"
    "                           CAST(:entregas AS integer[]), CAST(:kms_iniciais AS numeric[]),\n"
    "                           CAST(:kms_finais AS numeric[]), CAST(:valores AS numeric[]))\n"
    "        AS V(ROMANEIO, VEICULO, ENTREGAS, KM_INICIAL, KM_FINAL, VALOR))");

// Every route's trip record: updated when the romaneio has one, else inserted.
const QString kViagens = QStringLiteral(
    "WITH %1,\n"
    "upd AS (\n"
    "  UPDATE NORAX_FRO.LANCAMENTO_DESPESA L\n"
    "     SET CODIGO_EQUIPAMENTO = V.VEICULO, KM_INICIAL = V.KM_INICIAL, KM_FINAL = V.KM_FINAL,\n"
    "         DATA_FINAL_VIAGEM = CAST(:hoje AS date), QUANTIDADE_ENTREGA = V.ENTREGAS\n"
    "    FROM V\n"
    "   WHERE L.SEQUENCIAL_ROMANEIO = V.ROMANEIO\n"
    "  RETURNING L.SEQUENCIAL_ROMANEIO)\n"
    "INSERT INTO NORAX_FRO.LANCAMENTO_DESPESA\n"
    "       (SEQUENCIAL_CONTROLE, CODIGO_EQUIPAMENTO, CODIGO_PROPRIETARIO, DATA_VIAGEM, DATA_FINAL_VIAGEM,\n"
    "        QUANTIDADE_ENTREGA, KM_INICIAL, KM_FINAL, SEQUENCIAL_ROMANEIO, ID_CATEGORIA_VIAGEM)\n"
    "SELECT nextval('NORAX_FRO.SQ_LANCAMENTO_DESPESA'), V.VEICULO,\n"
    "       (SELECT E.CODIGO_PROPRIETARIO FROM NORAX_FRO.EQUIPAMENTO E WHERE E.CODIGO_EQUIPAMENTO = "
    "V.VEICULO),\n"
    "       CAST(:hoje AS date), CAST(:hoje AS date), V.ENTREGAS, V.KM_INICIAL, V.KM_FINAL, V.ROMANEIO,\n"
    "       CAST(:categoria AS integer)\n"
    "  FROM V\n"
    " WHERE NOT EXISTS (SELECT 1 FROM upd WHERE upd.SEQUENCIAL_ROMANEIO = V.ROMANEIO)")
                             .arg(kRotas);

// Every route's toll item under its romaneio's (first) trip record: updated in place
// when that record has an item of the toll type, else inserted.
const QString kItens = QStringLiteral(
    "WITH %1,\n"
    "C AS (SELECT V.VALOR,\n"
    "             (SELECT L.SEQUENCIAL_CONTROLE FROM NORAX_FRO.LANCAMENTO_DESPESA L\n"
    "               WHERE L.SEQUENCIAL_ROMANEIO = V.ROMANEIO ORDER BY L.SEQUENCIAL_CONTROLE LIMIT 1) AS "
    "CONTROLE\n"
    "        FROM V),\n"
    "upd AS (\n"
    "  UPDATE NORAX_FRO.ITEM_LANCAMENTO_DESPESA I\n"
    "     SET DATA_OCORRENCIA = CAST(:hoje AS date), VALOR_DESPESA = C.VALOR,\n"
    "         ID_GRUPO_DESPESA = CAST(:grupo AS integer), ORIGEM = 'A',\n"
    "         CODIGO_FORNECEDOR = CAST(:fornecedor AS bigint), SITUACAO_APROVACAO = CAST(:situacao AS "
    "varchar),\n"
    "         DATA_CRIACAO = LOCALTIMESTAMP(0), USUARIO_CRIACAO = NORAX.USUARIO_ERP()\n"
    "    FROM C\n"
    "   WHERE I.SEQUENCIAL_CONTROLE = C.CONTROLE AND I.SEQUENCIAL_TIPO_DESPESA = CAST(:tipo AS integer)\n"
    "  RETURNING I.SEQUENCIAL_CONTROLE)\n"
    "INSERT INTO NORAX_FRO.ITEM_LANCAMENTO_DESPESA\n"
    "       (SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE, SEQUENCIAL_TIPO_DESPESA, DATA_OCORRENCIA,\n"
    "        VALOR_DESPESA, ID_GRUPO_DESPESA, ORIGEM, CODIGO_FORNECEDOR, SITUACAO_APROVACAO, DATA_CRIACAO,\n"
    "        USUARIO_CRIACAO)\n"
    "SELECT nextval('NORAX_FRO.SQ_ITEM_LANCAMENTO_DESPESA'), C.CONTROLE, CAST(:tipo AS integer),\n"
    "       CAST(:hoje AS date), C.VALOR, CAST(:grupo AS integer), 'A', CAST(:fornecedor AS bigint),\n"
    "       CAST(:situacao AS varchar), LOCALTIMESTAMP(0), NORAX.USUARIO_ERP()\n"
    "  FROM C\n"
    " WHERE NOT EXISTS (SELECT 1 FROM upd WHERE upd.SEQUENCIAL_CONTROLE IS NOT DISTINCT FROM C.CONTROLE)")
                           .arg(kRotas);

// A step the run goes on after: undone alone when the database refuses it, its
// message kept.
bool passoTolerado(Database& db, const std::function<void()>& passo, QStringList& mensagens)
{
    try {
        Savepoint ponto(db);
        passo();
        ponto.release();
        return true;
    } catch (const Error& e) {
        mensagens << e.message();
        return false;
    }
}

} // namespace

QString sqlTipoDespesa()
{
    return QStringLiteral("SELECT ID_GRUPO_DESPESA, NECESSITA_APROVACAO FROM NORAX_FRO.TIPO_DESPESA\n"
                          " WHERE SEQUENCIAL_TIPO_DESPESA = CAST(:tipo AS integer)");
}

QString sqlFornecedorEmpresa()
{
    return QStringLiteral("SELECT F.CODIGO_FORNECEDOR\n"
                          "  FROM NORAX_FIS.EMPRESA EM\n"
                          "  JOIN NORAX_VEN.ENTIDADE E ON E.CPF_CNPJ = EM.CGC\n"
                          "  JOIN NORAX_MAT.FORNECEDOR F ON F.ID_ENTIDADE = E.ID_ENTIDADE\n"
                          " WHERE EM.CODIGO_EMPRESA = CAST(:empresa AS integer)\n"
                          " ORDER BY F.CODIGO_FORNECEDOR\n"
                          " LIMIT 1");
}

CadastroPedagio cadastroPedagio(qlonglong tipoDespesa, const QVariant& categoriaViagem, const Result& tipo,
    const Result& fornecedor, const QDate& hoje)
{
    CadastroPedagio c;
    c.tipoDespesa = tipoDespesa;
    c.categoriaViagem = categoriaViagem;
    if (!tipo.empty()) {
        c.grupoDespesa = tipo.value(0, 0);
        c.necessitaAprovacao = tipo.value(0, 1).toLongLong() == 1;
    }
    if (!fornecedor.empty())
        c.fornecedor = fornecedor.value(0, 0);
    c.hoje = hoje;
    return c;
}

CadastroPedagio leCadastroPedagio(Database& db, qlonglong empresa, qlonglong tipoDespesa)
{
    const QVariant categoria
        = db.scalar(QStringLiteral("SELECT ID_CATEGORIA_VIAGEM FROM NORAX_VEN.PARAMETROS WHERE "
                                   "CODIGO_EMPRESA = CAST(:empresa AS integer)"),
            { { QStringLiteral("empresa"), empresa } });
    const QDate hoje = db.scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
    return cadastroPedagio(tipoDespesa, categoria,
        db.exec(sqlTipoDespesa(), { { QStringLiteral("tipo"), tipoDespesa } }),
        db.exec(sqlFornecedorEmpresa(), { { QStringLiteral("empresa"), empresa } }), hoje);
}

QStringList lancaDespesaPedagio(Database& db, const CadastroPedagio& cadastro, const DespesaPedagio& despesa)
{
    QStringList mensagens;
    if (cadastro.tipoDespesa <= 0)
        return mensagens;
    if (cadastro.categoriaViagem.isNull())
        mensagens << kSemCategoria;
    const Params rota = parametrosRotas(cadastro, { despesa });

    const QVariant controle = db.scalar(
        QStringLiteral("SELECT SEQUENCIAL_CONTROLE FROM NORAX_FRO.LANCAMENTO_DESPESA\n"
                       " WHERE SEQUENCIAL_ROMANEIO = :romaneio ORDER BY SEQUENCIAL_CONTROLE LIMIT 1"),
        { { QStringLiteral("romaneio"), despesa.romaneio } });
    if (!controle.isNull())
        db.exec(kViagens, rota); // updates the existing record; a failure here fails the run
    else
        passoTolerado(
            db, [&] { db.exec(kViagens, rota); }, mensagens);

    if (cadastro.fornecedor.isNull())
        mensagens << kSemFornecedor;
    passoTolerado(
        db, [&] { db.exec(kItens, rota); }, mensagens);
    return mensagens;
}

QList<QStringList> lancaDespesasPedagio(
    Database& db, const CadastroPedagio& cadastro, const QList<DespesaPedagio>& despesas)
{
    QList<QStringList> mensagens;
    if (cadastro.tipoDespesa <= 0 || despesas.isEmpty())
        return QList<QStringList>(despesas.size());
    // Every route at once when the register is complete; what the database refuses then
    // is found route by route, each with its own messages.
    if (!cadastro.categoriaViagem.isNull() && !cadastro.fornecedor.isNull()) {
        try {
            Savepoint ponto(db);
            const Params rotas = parametrosRotas(cadastro, despesas);
            db.exec(kViagens, rotas);
            db.exec(kItens, rotas);
            ponto.release();
            return QList<QStringList>(despesas.size());
        } catch (const Error&) {
            // undone by the savepoint; the routes one by one below say why
        }
    }
    for (const DespesaPedagio& d : despesas)
        mensagens << lancaDespesaPedagio(db, cadastro, d);
    return mensagens;
}

} // namespace rot::retorno
