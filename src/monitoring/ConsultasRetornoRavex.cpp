#include "monitoring/ConsultasRetornoRavex.h"

#include "common/db/Database.h"

namespace rot::monitoring
{

QVariant veiculoPorPlaca(Database& db, const QString& placa)
{
    // The asset and model joins are the register's own; they never filter a vehicle out.
    return db.scalar(QStringLiteral("SELECT E.CODIGO_EQUIPAMENTO\n"
                                    "  FROM NORAX_FRO.EQUIPAMENTO E\n"
                                    "  LEFT JOIN NORAX_FIS.BEM B ON B.ID_BEM = E.ID_BEM\n"
                                    "  LEFT JOIN NORAX_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO\n"
                                    " WHERE REPLACE(TRIM(E.NUMERO_PLACA), '-', ' ') = "
                                    "REPLACE(TRIM(CAST(:placa AS varchar)), '-', ' ')\n"
                                    "   AND E.ATIVO_INATIVO = 'A'\n"
                                    " ORDER BY E.CODIGO_EQUIPAMENTO\n"
                                    " LIMIT 1"),
        { { "placa", placa } });
}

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

void travaPedido(Database& db, qlonglong empresa, qlonglong pedido)
{
    db.exec(QStringLiteral("SELECT 1 FROM NORAX_VEN.PEDIDO\n"
                           " WHERE SEQUENCIAL_PEDIDO = :pedido AND CODIGO_EMPRESA = :empresa FOR UPDATE"),
        { { "pedido", pedido }, { "empresa", empresa } });
}

bool pedidoDaEmpresa(Database& db, qlonglong empresa, qlonglong pedido)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM NORAX_VEN.PEDIDO\n"
                                     " WHERE SEQUENCIAL_PEDIDO = :pedido AND CODIGO_EMPRESA = :empresa"),
                  { { "pedido", pedido }, { "empresa", empresa } })
                .isNull();
}

bool pedidoEmRomaneio(Database& db, qlonglong empresa, qlonglong pedido)
{
    return !db.scalar(QStringLiteral(
                          "SELECT 1 FROM NORAX_VEN.PEDIDO P\n"
                          "  JOIN NORAX_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
                          " WHERE P.SEQUENCIAL_PEDIDO = :pedido AND P.CODIGO_EMPRESA = :empresa"),
                  { { "pedido", pedido }, { "empresa", empresa } })
                .isNull();
}

bool pedidoCancelado(Database& db, qlonglong empresa, qlonglong pedido)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM NORAX_VEN.PEDIDO\n"
                                     " WHERE SEQUENCIAL_PEDIDO = :pedido AND CODIGO_EMPRESA = :empresa\n"
                                     "   AND SITUACAO IN ('C', 'R')"),
                  { { "pedido", pedido }, { "empresa", empresa } })
                .isNull();
}

QString fretePadrao(Database& db, qlonglong empresa)
{
    const QString frete
        = db.scalar(QStringLiteral(
                        "SELECT FRETE_PADRAO FROM NORAX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
                { { "empresa", empresa } })
              .toString();
    return frete.isEmpty() ? QStringLiteral("0") : frete;
}

void insereRetornoRavex(Database& db, qlonglong idRetorno, qlonglong empresa)
{
    db.execute(
        QStringLiteral(
            "INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR\n"
            "       (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO)\n"
            "VALUES (:id, :empresa, LOCALTIMESTAMP(0), 'Retorno Integração RAVEX', 'F')"),
        { { "id", idRetorno }, { "empresa", empresa } });
}

void insereRomaneioRavex(Database& db, const RomaneioRavex& r)
{
    db.execute(
        QStringLiteral(
            "INSERT INTO NORAX_VEN.ROMANEIO\n"
            "       (ID_INTEGRACAO_RAVEX, ID_RETORNO_ROTEIRIZADOR, SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, "
            "EXPORTACAO,\n"
            "        TIPO_TRANSPORTE, EXPEDIDO, LIBERADO, VALOR_FRETE, LOCAL_EXPEDICAO, "
            "POSSUI_ROMANEIO_TRANSBORDO,\n"
            "        CODIGO_MODALIDADE_FRETE, FRETE, DATA, DATA_SAIDA, KM_FINAL, KM_INICIAL, VALE, SOBRA,\n"
            "        EM_EXPEDICAO, IMPRESSO_FATURAMENTO, IMPRESSO_ESTOQUE, NAO_POSSUI_BO, "
            "NAO_POSSUI_CHEQUE,\n"
            "        PAGAR_DESCARGA, PAGAR_ENTREGA, DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM, USUARIO_VISTO,\n"
            "        CODIGO_VEICULO, VALOR_PEDAGIO)\n"
            "VALUES (:rota, :retorno, :romaneio, :empresa, 0, 'PR', 0, 1, 0, 'L', 0, :frete, 'E',\n"
            "        LOCALTIMESTAMP(0), LOCALTIMESTAMP(0), CAST(:km AS numeric), 0, 0, 0, 0, 0, 0, 0, 0, 0, "
            "0, 0, 0,\n"
            "        NORAX.USUARIO_ERP(), :veiculo, 0)"),
        { { "rota", r.idRota }, { "retorno", r.idRetorno }, { "romaneio", r.romaneio },
            { "empresa", r.empresa }, { "frete", r.frete }, { "km", QVariant::fromValue(r.kmFinal) },
            { "veiculo", r.veiculo } });
}

void vinculaPedidoRavex(Database& db, const VinculoRavex& v)
{
    db.exec(QStringLiteral(
                "WITH LIGADO AS (\n"
                "  UPDATE NORAX_VEN.PEDIDO\n"
                "     SET SEQUENCIAL_ROMANEIO = :romaneio, USUARIO_INCLUSAO_ROMANEIO = NORAX.USUARIO_ERP(),\n"
                "         DATA_INCLUSAO_ROMANEIO = LOCALTIMESTAMP(0)\n"
                "   WHERE SEQUENCIAL_PEDIDO = :pedido\n"
                "  RETURNING SEQUENCIAL_PEDIDO)\n"
                "INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO\n"
                "       (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA,\n"
                "        ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO)\n"
                "SELECT nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO'), CAST(:retorno AS bigint),\n"
                "       CAST(:empresa AS integer), CAST(:placa AS varchar), CAST(:ordem AS numeric), "
                "SEQUENCIAL_PEDIDO\n"
                "  FROM LIGADO"),
        { { "romaneio", v.romaneio }, { "pedido", v.pedido }, { "retorno", v.idRetorno },
            { "empresa", v.empresa }, { "placa", v.placa },
            { "ordem", QVariant::fromValue(v.ordemCarregamento) } });
}

void insereVeiculoNaoCadastrado(Database& db, qlonglong romaneio, qlonglong empresa, const QString& placa)
{
    db.execute(
        QStringLiteral(
            "INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS\n"
            "       (ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO, DESCRICAO_INCONSISTENCIA, CODIGO_EMPRESA,\n"
            "        DATA_IMPORTACAO, SEQUENCIAL_PEDIDO, PLACA)\n"
            "VALUES (nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON'), :romaneio, 'Veículo não "
            "cadastrado.',\n"
            "        :empresa, LOCALTIMESTAMP(0), 0, :placa)"),
        { { "romaneio", romaneio }, { "empresa", empresa }, { "placa", placa } });
}

} // namespace rot::monitoring
