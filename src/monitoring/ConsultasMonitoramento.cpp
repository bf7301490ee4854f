#include "monitoring/ConsultasMonitoramento.h"

#include "common/db/Database.h"

namespace rot::monitoring
{

namespace
{

QVariant aparado(const QVariant& v)
{
    return v.isNull() ? QVariant() : QVariant(v.toString().trimmed());
}

const QString kJuncaoRecurso
    = QStringLiteral("  FROM NORAX_MAT.INTEGRACAO_API A\n"
                     "  JOIN NORAX_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_API = A.ID_INTEGRACAO_API\n"
                     " WHERE A.ID_INTEGRACAO_API = :id_integracao_api\n"
                     "   AND UPPER(R.NOME_RECURSO) = UPPER(:nome_recurso)");

} // namespace

ParametrosMonitoramento leParametros(Database& db, qlonglong empresa)
{
    const Result r = db.exec(
        QStringLiteral("SELECT LAYOUT_INTEGRACAO, ID_API_CARGA_PATHFIND, ID_API_CARGA_TRAFEGUS,\n"
                       "       ID_API_RAVEX, CODIGO_PGR_PADRAO, ID_EMPRESA_RAVEX, ID_EMBARCADOR_RAVEX\n"
                       "  FROM NORAX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa"),
        { { "codigo_empresa", empresa } });
    ParametrosMonitoramento p;
    if (r.empty())
        return p;
    p.encontrado = true;
    p.layoutIntegracao = r.value(0, "LAYOUT_INTEGRACAO").toString().trimmed();
    p.idApiPathfind = r.value(0, "ID_API_CARGA_PATHFIND");
    p.idApiTrafegus = r.value(0, "ID_API_CARGA_TRAFEGUS");
    p.idApiRavex = r.value(0, "ID_API_RAVEX");
    p.codigoPgrPadrao = r.value(0, "CODIGO_PGR_PADRAO");
    p.idEmpresaRavex = r.value(0, "ID_EMPRESA_RAVEX");
    p.idEmbarcadorRavex = r.value(0, "ID_EMBARCADOR_RAVEX");
    return p;
}

std::optional<RecursoIntegracao> parametrosIntegracao(Database& db, qlonglong api, const QString& recurso)
{
    const Result r = db.exec(
        QStringLiteral(
            "SELECT A.ID_INTEGRACAO_API, A.NOME AS INTEGRACAO, TRIM(A.DOMINIO) AS OPERADOR,\n"
            "       TRIM(A.USUARIO) AS USUARIO, TRIM(A.SENHA) AS SENHA, TRIM(A.TOKEN) AS TOKEN,\n"
            "       UPPER(R.NOME_RECURSO) AS NOME_RECURSO,\n"
            "       A.URL || COALESCE(R.STORED_PROCEDURE, '') AS RECURSO, R.ID_INTEGRACAO_RECURSO,\n"
            "       TO_CHAR(TO_TIMESTAMP(R.PONTEIRO_INTEGRACAO, 'DD/MM/YYYY HH24:MI:SS'),\n"
            "               'DD/MM/YYYY HH24:MI:SS') AS \"dataInicial\"\n")
            + kJuncaoRecurso,
        { { "id_integracao_api", api }, { "nome_recurso", recurso } });
    if (r.empty())
        return std::nullopt;
    RecursoIntegracao p;
    p.idApi = r.value(0, "ID_INTEGRACAO_API").toLongLong();
    p.integracao = r.value(0, "INTEGRACAO").toString();
    p.operador = r.value(0, "OPERADOR").toString();
    p.usuario = aparado(r.value(0, "USUARIO"));
    p.senha = aparado(r.value(0, "SENHA"));
    p.token = aparado(r.value(0, "TOKEN"));
    p.nomeRecurso = r.value(0, "NOME_RECURSO").toString();
    p.recurso = r.value(0, "RECURSO").toString();
    p.idRecurso = r.value(0, "ID_INTEGRACAO_RECURSO").toLongLong();
    p.dataInicial = r.value(0, "dataInicial").toString();
    return p;
}

std::optional<ValidadeToken> validaToken(Database& db, qlonglong api, const QString& recurso)
{
    const Result r = db.exec(
        QStringLiteral("SELECT TRIM(A.TOKEN) AS TOKEN,\n"
                       "       TO_TIMESTAMP(R.PONTEIRO_INTEGRACAO, 'DD/MM/YYYY HH24:MI:SS')::timestamp\n"
                       "         + INTERVAL '120 minutes' AS VALIDADE_TOKEN\n")
            + kJuncaoRecurso,
        { { "id_integracao_api", api }, { "nome_recurso", recurso } });
    if (r.empty())
        return std::nullopt;
    ValidadeToken v;
    v.token = r.value(0, "TOKEN");
    v.validade = r.value(0, "VALIDADE_TOKEN").toDateTime();
    return v;
}

void gravaToken(Database& db, qlonglong api, const QString& token)
{
    db.execute(
        QStringLiteral("UPDATE NORAX_MAT.INTEGRACAO_API SET TOKEN = :token WHERE ID_INTEGRACAO_API = :api"),
        { { "token", token }, { "api", api } });
}

void apagaToken(Database& db, qlonglong api)
{
    db.execute(
        QStringLiteral("UPDATE NORAX_MAT.INTEGRACAO_API SET TOKEN = NULL WHERE ID_INTEGRACAO_API = :api"),
        { { "api", api } });
}

int statusRomaneio(Database& db, qlonglong empresa, qlonglong romaneio)
{
    return db
        .scalar(QStringLiteral("SELECT COALESCE(STATUS_MONITORAMENTO, 0) FROM NORAX_VEN.ROMANEIO\n"
                               " WHERE CODIGO_EMPRESA = :empresa AND SEQUENCIAL_ROMANEIO = :romaneio"),
            { { "empresa", empresa }, { "romaneio", romaneio } })
        .toInt();
}

QList<qlonglong> pedidosSemRotaMonitoramento(Database& db, qlonglong romaneio)
{
    const Result r
        = db.exec(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM NORAX_VEN.PEDIDO\n"
                                 " WHERE SEQUENCIAL_ROMANEIO = :romaneio AND ROTA_MONITORAMENTO_ID IS NULL\n"
                                 " ORDER BY SEQUENCIAL_PEDIDO"),
            { { "romaneio", romaneio } });
    QList<qlonglong> pedidos;
    for (int i = 0; i < r.rowCount(); ++i)
        pedidos << r.value(i, 0).toLongLong();
    return pedidos;
}

QStringList poisMonitoramento(Database& db, qlonglong romaneio)
{
    const Result r = db.exec(
        QStringLiteral("SELECT ROTA_MONITORAMENTO_POI FROM NORAX_VEN.PEDIDO\n"
                       " WHERE SEQUENCIAL_ROMANEIO = :romaneio AND ROTA_MONITORAMENTO_POI IS NOT NULL\n"
                       " GROUP BY ROTA_MONITORAMENTO_POI ORDER BY ROTA_MONITORAMENTO_POI"),
        { { "romaneio", romaneio } });
    QStringList pois;
    for (int i = 0; i < r.rowCount(); ++i)
        pois << r.value(i, 0).toString();
    return pois;
}

QVariant primeiroPedidoRomaneio(Database& db, qlonglong romaneio)
{
    return db.scalar(
        QStringLiteral(
            "SELECT MIN(SEQUENCIAL_PEDIDO) FROM NORAX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :romaneio"),
        { { "romaneio", romaneio } });
}

CabecalhoRomaneio leRomaneio(Database& db, qlonglong empresa, qlonglong romaneio)
{
    const Result r = db.exec(
        QStringLiteral(
            "SELECT R.SEQUENCIAL_ROMANEIO, R.DATA, R.DATA_SAIDA, R.PLACA_VEICULO, R.CODIGO_MOTORISTA,\n"
            "       F.NOME, T.RAZAO_SOCIAL AS TRANSPORTADORA, COALESCE(R.STATUS_MONITORAMENTO, 0) AS STATUS\n"
            "  FROM NORAX_VEN.ROMANEIO R\n"
            "  LEFT JOIN NORAX_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA\n"
            "  LEFT JOIN NORAX_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = "
            "R.SEQUENCIAL_TRANSPORTADORA\n"
            " WHERE R.CODIGO_EMPRESA = :empresa AND R.SEQUENCIAL_ROMANEIO = :romaneio"),
        { { "empresa", empresa }, { "romaneio", romaneio } });
    CabecalhoRomaneio c;
    if (r.empty())
        return c;
    c.encontrado = true;
    c.romaneio = r.value(0, "SEQUENCIAL_ROMANEIO").toLongLong();
    c.data = r.value(0, "DATA").toDateTime();
    c.dataSaida = r.value(0, "DATA_SAIDA").toDateTime();
    c.placa = r.value(0, "PLACA_VEICULO").toString();
    c.codigoMotorista = r.value(0, "CODIGO_MOTORISTA");
    c.nomeMotorista = r.value(0, "NOME").toString();
    c.transportadora = r.value(0, "TRANSPORTADORA").toString();
    c.status = r.value(0, "STATUS").toInt();
    return c;
}

} // namespace rot::monitoring
