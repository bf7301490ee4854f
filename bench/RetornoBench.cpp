// Importing a PathFind return (routes of 20 stops, tolls posted, coordinates copied) as
// "Processar Retorno" does it, against the bare writes of the same run done by
// set-based statements. Both run in a transaction that is rolled back (the import as a
// dry run, which does every write), so every iteration finds the orders unlinked.
// Each also reports the round trips of one run, counted from libpq's protocol trace.
#include "BancoBench.h"
#include "RetornoGerado.h"

#include "import/GravacaoRetorno.h"
#include "import/LeitorPathFind.h"

namespace rot::bench
{

namespace
{

void ImportaRetornoPathFind(benchmark::State& state)
{
    protegido(state, [&] {
        const RetornoGerado g = geraRetorno(int(state.range(0)));
        const retorno::ParametrosImportacao parametros { .empresa = empresa(),
            .idTipoDespesaPedagio = tipoPedagio(),
            .nomeArquivo = QStringLiteral("retorno-bench.txt"),
            .arquivo = g.arquivo,
            .ensaio = true };
        const auto importa = [&] {
            const retorno::RetornoLido lido
                = retorno::leRetornoPathFind(g.arquivo, retorno::TipoRetorno::PathFind);
            const retorno::ResultadoImportacao r = retorno::importaRetorno(banco(), lido, parametros);
            if (r.resultado <= 0)
                throw Error(r.inconsistencias.isEmpty() ? QStringLiteral("a importação falhou")
                                                        : r.inconsistencias.first().descricao,
                    QStringLiteral("importação do retorno"));
            if (r.pedidosVinculados != g.pedidos.size())
                throw Error(QStringLiteral("%1 pedidos vinculados de %2")
                                .arg(r.pedidosVinculados)
                                .arg(g.pedidos.size()));
        };
        importa(); // prepares the statements, as a connection that imported before has them
        informaIdasEVoltas(state, idasEVoltas(importa), g.pedidos.size());
        for (auto _ : state)
            importa();
        contaPedidos(state, g.pedidos.size());
    });
}

// The same writes without a check: the run's row, the romaneios with their vehicle, the
// links, the order rows, the coordinates, the trip records and toll items, the stored
// file and the loading-order adjustment.
void ImportaRetornoPathFindPiso(benchmark::State& state)
{
    protegido(state, [&] {
        const RetornoGerado g = geraRetorno(int(state.range(0)));
        QList<qlonglong> rotaDoPedido, ordens;
        for (int i = 0; i < g.pedidos.size(); ++i) {
            rotaDoPedido << i / kParadasPorRota;
            ordens << i % kParadasPorRota + 1;
        }
        const Params p { { QStringLiteral("empresa"), empresa() }, { QStringLiteral("tipo"), tipoPedagio() },
            { QStringLiteral("rotas"), g.rotas }, { QStringLiteral("pedidos"), arrayLiteral(g.pedidos) },
            { QStringLiteral("rota_do_pedido"), arrayLiteral(rotaDoPedido) },
            { QStringLiteral("ordens"), arrayLiteral(ordens) },
            { QStringLiteral("arquivo"), QString::fromLatin1(g.arquivo.toBase64()) } };
        const QString sql = QStringLiteral(
            "WITH RUN AS (\n"
            "  INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, "
            "DATA_IMPORTACAO,\n"
            "         NOME_ARQUIVO, SITUACAO, ARQUIVO)\n"
            "  VALUES (nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR'), :empresa, LOCALTIMESTAMP(0), "
            "'retorno-bench.txt',\n"
            "          'F', decode(:arquivo, 'base64')) RETURNING ID_RETORNO_ROTEIRIZADOR AS ID),\n"
            "PAR AS (SELECT * FROM unnest(CAST(:pedidos AS bigint[]), CAST(:rota_do_pedido AS int[]),\n"
            "                             CAST(:ordens AS numeric[])) AS V(PEDIDO, ROTA, ORDEM)),\n"
            "ROT AS (SELECT G.N AS ROTA, nextval('NORAX_VEN.SQ_ROMANEIO') AS ROMANEIO,\n"
            "               (SELECT E.CODIGO_EQUIPAMENTO FROM NORAX_FRO.EQUIPAMENTO E\n"
            "                 WHERE E.ATIVO_INATIVO = 'A' AND E.CODIGO_EMPRESA = :empresa\n"
            "                 ORDER BY E.CODIGO_EQUIPAMENTO\n"
            "                 OFFSET G.N %% (SELECT count(*) FROM NORAX_FRO.EQUIPAMENTO E2\n"
            "                                WHERE E2.ATIVO_INATIVO = 'A' AND E2.CODIGO_EMPRESA = :empresa) "
            "LIMIT 1) AS VEICULO\n"
            "          FROM generate_series(0, CAST(:rotas AS int) - 1) AS G(N)),\n"
            "ROM AS (\n"
            "  INSERT INTO NORAX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, TIPO_TRANSPORTE, "
            "LIBERADO,\n"
            "         LOCAL_EXPEDICAO, CODIGO_MODALIDADE_FRETE, FRETE, DATA, DATA_SAIDA, KM_FINAL, "
            "USUARIO_VISTO,\n"
            "         CODIGO_VEICULO, VALOR_PEDAGIO, POLYLINE_ROTEIRIZADOR, ID_RETORNO_ROTEIRIZADOR)\n"
            "  SELECT ROMANEIO, :empresa, 'PR', 1, 'L', '0', 'E', LOCALTIMESTAMP(0), LOCALTIMESTAMP(0), "
            "187.35,\n"
            "         NORAX.USUARIO_ERP(), VEICULO, 42.80, '_p~iF~ps|U_ulLnnqC_mqNvxq`@', NULL FROM ROT\n"
            "  RETURNING SEQUENCIAL_ROMANEIO),\n"
            "LNK AS (\n"
            "  INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO,\n"
            "         ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, "
            "SEQUENCIAL_PEDIDO)\n"
            "  SELECT nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO'), RUN.ID, :empresa, 'X', PAR.ORDEM, "
            "PAR.PEDIDO\n"
            "    FROM PAR CROSS JOIN RUN RETURNING 1),\n"
            "VIA AS (\n"
            "  INSERT INTO NORAX_FRO.LANCAMENTO_DESPESA (SEQUENCIAL_CONTROLE, CODIGO_EQUIPAMENTO, "
            "CODIGO_PROPRIETARIO,\n"
            "         DATA_VIAGEM, DATA_FINAL_VIAGEM, QUANTIDADE_ENTREGA, KM_INICIAL, KM_FINAL, "
            "SEQUENCIAL_ROMANEIO,\n"
            "         ID_CATEGORIA_VIAGEM)\n"
            "  SELECT nextval('NORAX_FRO.SQ_LANCAMENTO_DESPESA'), ROT.VEICULO,\n"
            "         (SELECT E.CODIGO_PROPRIETARIO FROM NORAX_FRO.EQUIPAMENTO E WHERE E.CODIGO_EQUIPAMENTO "
            "= ROT.VEICULO),\n"
            "         CURRENT_DATE, CURRENT_DATE, 20, 0, 187.35, ROT.ROMANEIO,\n"
            "         (SELECT ID_CATEGORIA_VIAGEM FROM NORAX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = "
            ":empresa)\n"
            "    FROM ROT JOIN ROM ON ROM.SEQUENCIAL_ROMANEIO = ROT.ROMANEIO\n"
            "  RETURNING SEQUENCIAL_CONTROLE),\n"
            "ITE AS (\n"
            "  INSERT INTO NORAX_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, "
            "SEQUENCIAL_CONTROLE,\n"
            "         SEQUENCIAL_TIPO_DESPESA, DATA_OCORRENCIA, VALOR_DESPESA, ID_GRUPO_DESPESA, ORIGEM,\n"
            "         CODIGO_FORNECEDOR, SITUACAO_APROVACAO)\n"
            "  SELECT nextval('NORAX_FRO.SQ_ITEM_LANCAMENTO_DESPESA'), VIA.SEQUENCIAL_CONTROLE, :tipo, "
            "CURRENT_DATE,\n"
            "         42.80, T.ID_GRUPO_DESPESA, 'A', NULL, 'A'\n"
            "    FROM VIA CROSS JOIN NORAX_FRO.TIPO_DESPESA T WHERE T.SEQUENCIAL_TIPO_DESPESA = :tipo "
            "RETURNING 1),\n"
            "PED AS (\n"
            "  UPDATE NORAX_VEN.PEDIDO P SET SEQUENCIAL_ROMANEIO = ROT.ROMANEIO, USUARIO_INCLUSAO_ROMANEIO = "
            "NORAX.USUARIO_ERP(),\n"
            "         DATA_INCLUSAO_ROMANEIO = LOCALTIMESTAMP(0)\n"
            "    FROM PAR JOIN ROT ON ROT.ROTA = PAR.ROTA JOIN ROM ON ROM.SEQUENCIAL_ROMANEIO = "
            "ROT.ROMANEIO\n"
            "   WHERE P.SEQUENCIAL_PEDIDO = PAR.PEDIDO RETURNING P.SEQUENCIAL_LOCAL_ENTREGA, "
            "P.CODIGO_CLIENTE),\n"
            "LOC AS (\n"
            "  UPDATE NORAX_FIN.LOCAL_ENTREGA L SET LATITUDE = '-30.034647', LONGITUDE = '-51.217658'\n"
            "   WHERE L.SEQUENCIAL_LOCAL_ENTREGA IN (SELECT SEQUENCIAL_LOCAL_ENTREGA FROM PED) RETURNING "
            "1),\n"
            "CLI AS (\n"
            "  UPDATE NORAX_FIN.CLIENTE C SET LATITUDE = '-30.034647', LONGITUDE = '-51.217658'\n"
            "   WHERE C.CODIGO_CLIENTE IN (SELECT CODIGO_CLIENTE FROM PED WHERE SEQUENCIAL_LOCAL_ENTREGA IS "
            "NULL)\n"
            "  RETURNING 1)\n"
            "SELECT (SELECT count(*) FROM LNK), (SELECT count(*) FROM ITE), (SELECT count(*) FROM LOC),\n"
            "       (SELECT count(*) FROM CLI), (SELECT count(*) FROM PED)")
                                .replace(QStringLiteral("%%"), QStringLiteral("%"));
        // The loading order of the romaneios, after the rows above are in.
        const QString ajuste = QStringLiteral(
            "SELECT NORAX_VEN.PKG_ROMANEIO_AJUSTA_SEQUENCIA_PEDIDOS(R.SEQUENCIAL_ROMANEIO)\n"
            "  FROM NORAX_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO > CAST(:desde AS bigint)");
        const auto escreve = [&] {
            Transaction t(banco());
            const qlonglong desde
                = banco().scalar(QStringLiteral("SELECT last_value FROM NORAX_VEN.SQ_ROMANEIO")).toLongLong();
            const Result r = banco().exec(sql, p);
            if (r.value(0, 0).toLongLong() != g.pedidos.size())
                throw Error(QStringLiteral("o piso vinculou %1 pedidos").arg(r.value(0, 0).toLongLong()));
            banco().exec(ajuste, { { QStringLiteral("desde"), desde } });
        }; // rolled back here
        escreve();
        informaIdasEVoltas(state, idasEVoltas(escreve), g.pedidos.size());
        for (auto _ : state)
            escreve();
        contaPedidos(state, g.pedidos.size());
    });
}

} // namespace

BENCHMARK(ImportaRetornoPathFind)
    ->ArgName("paradas")
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ImportaRetornoPathFindPiso)
    ->ArgName("paradas")
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace rot::bench
