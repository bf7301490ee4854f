#include "monitoring/ConsultasTrafegus.h"

#include "common/db/Database.h"

namespace rot::monitoring
{

namespace
{

QString texto(const Result& r, int linha, const char* coluna)
{
    return r.value(linha, QLatin1String(coluna)).toString();
}

// The manifest with its vehicle and driver; the other queries add their own columns.
const QString kRomaneioViagem = QStringLiteral(
    "SELECT R.SEQUENCIAL_ROMANEIO, R.ID_VIAGEM_TRAFEGUS, COALESCE(R.STATUS_MONITORAMENTO, 0) AS STATUS,\n"
    "       R.POLYLINE_ROTEIRIZADOR,\n"
    "       REPLACE(COALESCE(R.PLACA_VEICULO, V.NUMERO_PLACA), ' ', '') AS PLACA_VEICULO,\n"
    "       CASE V.TIPO_RODADO WHEN '00' THEN '1' WHEN '03' THEN '2' WHEN '01' THEN '3'\n"
    "                          WHEN '04' THEN '5' WHEN '05' THEN '6' WHEN '02' THEN '7' END AS TIPO_RODADO,\n"
    "       V.CODIGO_EQUIPAMENTO AS CODIGO_VEICULO,\n"
    "       COALESCE(F.CPF, EN.CPF_CNPJ, '') AS CPF_CNPJ_MOTORISTA,\n"
    "       F.NOME, F.ID_ENTIDADE AS ID_ENTIDADE_MOTORISTA,\n"
    "       (SELECT MIN(P.ROTA_MONITORAMENTO_ID) FROM NORAX_VEN.PEDIDO P\n"
    "         WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) AS ROTA_MONITORAMENTO_ID\n"
    "  FROM NORAX_VEN.ROMANEIO R\n"
    "  LEFT JOIN NORAX_FRO.EQUIPAMENTO V ON V.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO\n"
    "  LEFT JOIN NORAX_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA\n"
    "  LEFT JOIN NORAX_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE\n"
    " WHERE R.CODIGO_EMPRESA = :empresa AND R.SEQUENCIAL_ROMANEIO = :romaneio");

Params parametros(qlonglong empresa, qlonglong romaneio)
{
    return { { "empresa", empresa }, { "romaneio", romaneio } };
}

} // namespace

void gravaStatusMonitoramento(Database& db, qlonglong empresa, qlonglong romaneio, int status)
{
    db.execute(QStringLiteral("UPDATE NORAX_VEN.ROMANEIO SET STATUS_MONITORAMENTO = :status\n"
                              " WHERE CODIGO_EMPRESA = :empresa AND SEQUENCIAL_ROMANEIO = :romaneio"),
        { { "status", status }, { "empresa", empresa }, { "romaneio", romaneio } });
}

RomaneioViagem leRomaneioViagem(Database& db, qlonglong empresa, qlonglong romaneio)
{
    const Result r = db.exec(kRomaneioViagem, parametros(empresa, romaneio));
    RomaneioViagem v;
    if (r.empty())
        return v;
    v.encontrado = true;
    v.romaneio = r.value(0, "SEQUENCIAL_ROMANEIO").toLongLong();
    v.idViagemTrafegus = r.value(0, "ID_VIAGEM_TRAFEGUS");
    v.rotaMonitoramentoId = texto(r, 0, "ROTA_MONITORAMENTO_ID");
    v.status = r.value(0, "STATUS").toInt();
    v.polyline = texto(r, 0, "POLYLINE_ROTEIRIZADOR");
    v.placaVeiculo = texto(r, 0, "PLACA_VEICULO");
    v.tipoRodado = texto(r, 0, "TIPO_RODADO");
    v.codigoVeiculo = r.value(0, "CODIGO_VEICULO");
    v.cpfCnpjMotorista = texto(r, 0, "CPF_CNPJ_MOTORISTA");
    v.nome = texto(r, 0, "NOME");
    v.idEntidadeMotorista = r.value(0, "ID_ENTIDADE_MOTORISTA");
    return v;
}

AjudantesRomaneio leAjudantesRomaneio(Database& db, qlonglong empresa, qlonglong romaneio)
{
    const Result r = db.exec(
        QStringLiteral(
            "SELECT A1.ID_ENTIDADE AS ID_ENTIDADE_ENTREGADOR,\n"
            "       COALESCE(A1.CPF, E1.CPF_CNPJ, '') AS CPF_CNPJ_ENTREGADOR,\n"
            "       A1.NOME AS ENTREGADOR_NOME,\n"
            "       A2.ID_ENTIDADE AS ID_ENTIDADE_ENTREGADOR2,\n"
            "       COALESCE(A2.CPF, E2.CPF_CNPJ, '') AS CPF_CNPJ_ENTREGADOR2,\n"
            "       A2.NOME AS ENTREGADOR_NOME2,\n"
            "       CASE WHEN A1.CODIGO_FUNCIONARIO IS NOT NULL THEN 1 ELSE 0 END AS POSSUI_ENTREGADOR\n"
            "  FROM NORAX_VEN.ROMANEIO R\n"
            "  LEFT JOIN NORAX_RH.FUNCIONARIO A1 ON A1.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR\n"
            "  LEFT JOIN NORAX_VEN.ENTIDADE E1 ON E1.ID_ENTIDADE = A1.ID_ENTIDADE\n"
            "  LEFT JOIN NORAX_RH.FUNCIONARIO A2 ON A2.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR2\n"
            "  LEFT JOIN NORAX_VEN.ENTIDADE E2 ON E2.ID_ENTIDADE = A2.ID_ENTIDADE\n"
            " WHERE R.CODIGO_EMPRESA = :empresa AND R.SEQUENCIAL_ROMANEIO = :romaneio"),
        parametros(empresa, romaneio));
    AjudantesRomaneio a;
    if (r.empty())
        return a;
    a.possuiEntregador = r.value(0, "POSSUI_ENTREGADOR").toInt() == 1;
    a.idEntidadeEntregador = r.value(0, "ID_ENTIDADE_ENTREGADOR");
    a.cpfCnpjEntregador = texto(r, 0, "CPF_CNPJ_ENTREGADOR");
    a.entregadorNome = texto(r, 0, "ENTREGADOR_NOME");
    a.idEntidadeEntregador2 = r.value(0, "ID_ENTIDADE_ENTREGADOR2");
    a.cpfCnpjEntregador2 = texto(r, 0, "CPF_CNPJ_ENTREGADOR2");
    a.entregadorNome2 = texto(r, 0, "ENTREGADOR_NOME2");
    return a;
}

ViagemTrafegus leViagemTrafegus(Database& db, qlonglong empresa, qlonglong romaneio)
{
    const Result r = db.exec(
        QStringLiteral(
            "SELECT R.SEQUENCIAL_ROMANEIO::text AS VIAG_CODIGO_EXTERNO,\n"
            "       CASE WHEN EXISTS (SELECT 1 FROM NORAX_NFE.NOTA_FISCAL NF\n"
            "                          WHERE NF.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\n"
            "                            AND NF.SITUACAO = 'A' AND NF.UF_DESTINO <> E.UF)\n"
            "            THEN '2' ELSE '1' END AS VIAG_TTRA_CODIGO,\n"
            "       COALESCE(T.CGC, '') AS DOCUMENTO_TRANSPORTADOR, T.RAZAO_SOCIAL,\n"
            "       (SELECT COALESCE(SUM(NF.VALOR_TOTAL), 0) FROM NORAX_NFE.NOTA_FISCAL NF\n"
            "         WHERE NF.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND NF.SITUACAO = 'A')::text\n"
            "         AS VIAG_VALOR_CARGA\n"
            "  FROM NORAX_VEN.ROMANEIO R\n"
            "  JOIN NORAX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA\n"
            "  LEFT JOIN NORAX_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = "
            "R.SEQUENCIAL_TRANSPORTADORA\n"
            " WHERE R.CODIGO_EMPRESA = :empresa AND R.SEQUENCIAL_ROMANEIO = :romaneio"),
        parametros(empresa, romaneio));
    ViagemTrafegus v;
    if (r.empty())
        return v;
    v.encontrado = true;
    v.viagCodigoExterno = texto(r, 0, "VIAG_CODIGO_EXTERNO");
    v.viagTtraCodigo = texto(r, 0, "VIAG_TTRA_CODIGO");
    v.documentoTransportador = texto(r, 0, "DOCUMENTO_TRANSPORTADOR");
    v.razaoSocial = texto(r, 0, "RAZAO_SOCIAL");
    v.viagValorCarga = texto(r, 0, "VIAG_VALOR_CARGA");
    return v;
}

QStringList placasViagemTrafegus(Database& db, qlonglong empresa, qlonglong romaneio)
{
    const RomaneioViagem v = leRomaneioViagem(db, empresa, romaneio);
    return v.placaVeiculo.isEmpty() ? QStringList() : QStringList { v.placaVeiculo };
}

QStringList motoristasViagemTrafegus(Database& db, qlonglong empresa, qlonglong romaneio)
{
    const RomaneioViagem v = leRomaneioViagem(db, empresa, romaneio);
    return v.cpfCnpjMotorista.isEmpty() ? QStringList() : QStringList { v.cpfCnpjMotorista };
}

LocalTrafegus origemEmpresaTrafegus(Database& db, qlonglong empresa)
{
    const Result r = db.exec(
        QStringLiteral(
            "SELECT COALESCE(E.NOME_FANTASIA, E.RAZAO_SOCIAL) AS DESCRICAO, E.ENDERECO, E.NUMERO, E.CEP,\n"
            "       E.BAIRRO, E.CIDADE, E.UF, C.LATITUDE, C.LONGITUDE\n"
            "  FROM NORAX_FIS.EMPRESA E\n"
            "  LEFT JOIN LATERAL (SELECT C.LATITUDE, C.LONGITUDE FROM NORAX_FIN.CLIENTE C\n"
            "                      WHERE NORAX.SO_NUMERO(C.CGC) = NORAX.SO_NUMERO(E.CGC)\n"
            "                      ORDER BY C.CODIGO_CLIENTE LIMIT 1) C ON TRUE\n"
            " WHERE E.CODIGO_EMPRESA = :empresa"),
        { { "empresa", empresa } });
    LocalTrafegus l;
    if (r.empty())
        return l;
    l.descricao = texto(r, 0, "DESCRICAO");
    l.logradouro = texto(r, 0, "ENDERECO");
    l.numero = texto(r, 0, "NUMERO");
    l.cep = texto(r, 0, "CEP");
    l.bairro = texto(r, 0, "BAIRRO");
    l.cidade = texto(r, 0, "CIDADE");
    l.uf = texto(r, 0, "UF");
    l.latitude = texto(r, 0, "LATITUDE");
    l.longitude = texto(r, 0, "LONGITUDE");
    return l;
}

QList<LocalTrafegus> locaisEntregaTrafegus(Database& db, qlonglong empresa, qlonglong romaneio)
{
    // One place per delivery customer, where its first order in the loading sequence
    // delivers (the order's delivery place, else the customer's own address).
    const Result r = db.exec(
        QStringLiteral(
            "WITH ENTREGAS AS (\n"
            "  SELECT COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) AS CODIGO_CLIENTE,\n"
            "         P.SEQUENCIAL_LOCAL_ENTREGA, P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_PEDIDO,\n"
            "         ROW_NUMBER() OVER (PARTITION BY COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)\n"
            "                            ORDER BY P.ORDEM_CARREGAMENTO NULLS LAST, P.SEQUENCIAL_PEDIDO) AS "
            "N\n"
            "    FROM NORAX_VEN.PEDIDO P\n"
            "    JOIN NORAX_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
            "   WHERE P.SEQUENCIAL_ROMANEIO = :romaneio AND R.CODIGO_EMPRESA = :empresa)\n"
            "SELECT E.CODIGO_CLIENTE, C.RAZAO_SOCIAL AS DESCRICAO,\n"
            "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.ENDERECO ELSE L.ENDERECO END AS "
            "ENDERECO,\n"
            "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.NUMERO ELSE L.NUMERO END AS NUMERO,\n"
            "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CEP ELSE L.CEP END AS CEP,\n"
            "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.BAIRRO ELSE L.BAIRRO END AS BAIRRO,\n"
            "       (CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CODIGO_MUNICIPIO_IBGE\n"
            "             ELSE L.CODIGO_MUNICIPIO_IBGE END)::text AS CIDADE,\n"
            "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE L.UF END AS UF,\n"
            "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LATITUDE ELSE L.LATITUDE END AS "
            "LATITUDE,\n"
            "       CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LONGITUDE ELSE L.LONGITUDE END\n"
            "         AS LONGITUDE\n"
            "  FROM ENTREGAS E\n"
            "  JOIN NORAX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = E.CODIGO_CLIENTE\n"
            "  LEFT JOIN NORAX_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = "
            "E.SEQUENCIAL_LOCAL_ENTREGA\n"
            " WHERE E.N = 1\n"
            " ORDER BY E.ORDEM_CARREGAMENTO NULLS LAST, E.SEQUENCIAL_PEDIDO"),
        parametros(empresa, romaneio));
    QList<LocalTrafegus> locais;
    for (int i = 0; i < r.rowCount(); ++i) {
        LocalTrafegus l;
        l.codigoCliente = r.value(i, "CODIGO_CLIENTE");
        l.descricao = texto(r, i, "DESCRICAO");
        l.logradouro = texto(r, i, "ENDERECO");
        l.numero = texto(r, i, "NUMERO");
        l.cep = texto(r, i, "CEP");
        l.bairro = texto(r, i, "BAIRRO");
        l.cidade = texto(r, i, "CIDADE");
        l.uf = texto(r, i, "UF");
        l.latitude = texto(r, i, "LATITUDE");
        l.longitude = texto(r, i, "LONGITUDE");
        locais << l;
    }
    return locais;
}

std::optional<LocalTrafegus> ultimaEntregaTrafegus(Database& db, qlonglong empresa, qlonglong romaneio)
{
    const QList<LocalTrafegus> locais = locaisEntregaTrafegus(db, empresa, romaneio);
    if (locais.isEmpty())
        return std::nullopt;
    return locais.last();
}

QList<ConhecimentoTrafegus> conhecimentosTrafegus(
    Database& db, qlonglong empresa, qlonglong romaneio, qlonglong cliente)
{
    const Result r = db.exec(
        QStringLiteral("SELECT K.ID_CONHECIMENTO, K.NUMERO::text AS NUMERO, K.VALOR::text AS VALOR\n"
                       "  FROM NORAX_NFE.CONHECIMENTO K\n"
                       " WHERE K.SEQUENCIAL_ROMANEIO = :romaneio AND K.CODIGO_EMPRESA = :empresa\n"
                       "   AND K.CODIGO_CLIENTE = :cliente AND K.SITUACAO = 'A'\n"
                       " ORDER BY K.NUMERO"),
        { { "romaneio", romaneio }, { "empresa", empresa }, { "cliente", cliente } });
    QList<ConhecimentoTrafegus> conhecimentos;
    for (int i = 0; i < r.rowCount(); ++i) {
        ConhecimentoTrafegus k;
        k.id = r.value(i, "ID_CONHECIMENTO").toLongLong();
        k.numero = texto(r, i, "NUMERO");
        k.valor = texto(r, i, "VALOR");
        const Result n = db.exec(
            QStringLiteral("SELECT NF.NUMERO::text AS NUMERO, NF.SEQUENCIAL_PEDIDO::text AS PEDIDO,\n"
                           "       NF.VALOR_TOTAL::text AS VALOR\n"
                           "  FROM NORAX_NFE.CONHECIMENTO_NOTA_FISCAL KN\n"
                           "  JOIN NORAX_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = KN.ID_NOTA_FISCAL\n"
                           " WHERE KN.ID_CONHECIMENTO = :id\n"
                           " ORDER BY NF.NUMERO"),
            { { "id", k.id } });
        for (int j = 0; j < n.rowCount(); ++j)
            k.notas << NotaConhecimento { texto(n, j, "NUMERO"), texto(n, j, "PEDIDO"),
                texto(n, j, "VALOR") };
        conhecimentos << k;
    }
    return conhecimentos;
}

} // namespace rot::monitoring
