#include "import/ImportadorVisilog.h"

#include "common/Error.h"
#include "import/ChecagemPedidos.h"
#include "import/VeiculosRetorno.h"

#include <QSet>

namespace rot::retorno
{

namespace
{

constexpr int kChaveInconsistencias = 1;

class Execucao
{
public:
    Execucao(Database& db, const ParametrosImportacao& p)
        : db_(db)
        , p_(p)
    {
    }

    void inicia()
    {
        const Result r = db_.exec(
            QStringLiteral(
                "SELECT LOCALTIMESTAMP(0) AS AGORA, P.FRETE_PADRAO\n"
                "  FROM (SELECT 1) X\n"
                "  LEFT JOIN NORAX_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = CAST(:empresa AS integer)"),
            { { QStringLiteral("empresa"), p_.empresa } });
        agora_ = r.value(0, 0).toDateTime();
        frete_ = r.value(0, 1);
        idRetorno_
            = db_.scalar(
                     QStringLiteral(
                         "INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR\n"
                         "       (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, DATA_IMPORTACAO, NOME_ARQUIVO, "
                         "SITUACAO)\n"
                         "VALUES (nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR'), CAST(:empresa AS integer),\n"
                         "        CAST(:agora AS timestamp), :nome, 'F')\n"
                         "RETURNING ID_RETORNO_ROTEIRIZADOR"),
                     {
                         { QStringLiteral("empresa"), p_.empresa },
                         { QStringLiteral("agora"), agora_ },
                         { QStringLiteral("nome"), QString::fromLatin1(kArquivoVisilog) },
                     })
                  .toLongLong();
    }

    // Every order of the reply locked at once, in key order, so that two runs never
    // wait for each other crosswise. Their state is read afterwards, statement by
    // statement: under READ COMMITTED a read that waited for a competing run in the
    // same statement would see that run's order row beside the romaneio as it was.
    void travaPedidos(const QList<RotaVisilog>& rotas)
    {
        QSet<qlonglong> vistos;
        QList<qlonglong> pedidos;
        for (const RotaVisilog& r : rotas)
            for (const PedidoVisilog& p : r.pedidos)
                if (!vistos.contains(p.pedido)) {
                    vistos.insert(p.pedido);
                    pedidos << p.pedido;
                }
        if (pedidos.isEmpty())
            return;
        db_.exec(QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO FROM NORAX_VEN.PEDIDO P\n"
                                " WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))\n"
                                "   AND P.CODIGO_EMPRESA = CAST(:empresa AS integer)\n"
                                " ORDER BY P.SEQUENCIAL_PEDIDO FOR UPDATE OF P"),
            { { QStringLiteral("pedidos"), arrayLiteral(pedidos) },
                { QStringLiteral("empresa"), p_.empresa } });
    }

    void rota(const RotaVisilog& r)
    {
        const qlonglong romaneio
            = db_.scalar(QStringLiteral("SELECT nextval('NORAX_VEN.SQ_ROMANEIO')")).toLongLong();
        if (r.placa.trimmed().isEmpty()) {
            guarda(romaneio, 0, QStringLiteral("Placa não Cadastrada para a Rota: ") + r.codigo, QString());
            ++resultado.erros;
            return;
        }
        const QString& placa = r.placa;
        const qlonglong veiculo = veiculoDaPlaca(placa);
        if (veiculo == 0)
            guarda(romaneio, 0, QStringLiteral("Veículo não cadastrado."), placa);
        const QVariant transportadora = transportadoraDoVeiculo(veiculo);
        db_.exec(
            QStringLiteral(
                "INSERT INTO NORAX_VEN.ROMANEIO\n"
                "       (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, EXPORTACAO, TIPO_TRANSPORTE, EXPEDIDO, "
                "LIBERADO,\n"
                "        VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO, CODIGO_MODALIDADE_FRETE,\n"
                "        DATA, DATA_SAIDA, KM_FINAL, KM_INICIAL, USUARIO_VISTO, CODIGO_VEICULO, "
                "PLACA_VEICULO,\n"
                "        SEQUENCIAL_TRANSPORTADORA, ID_RETORNO_ROTEIRIZADOR)\n"
                "VALUES (:romaneio, CAST(:empresa AS integer), 0, 'TE', 0, 1, 0, 'L', 0, CAST(:frete AS "
                "varchar),\n"
                "        CAST(:agora AS timestamp), CAST(:agora AS timestamp), 0, 0, NORAX.USUARIO_ERP(), "
                ":veiculo, "
                ":placa,\n"
                "        CAST(:transportadora AS bigint), :retorno)"),
            { { QStringLiteral("romaneio"), romaneio }, { QStringLiteral("empresa"), p_.empresa },
                { QStringLiteral("frete"), frete_ }, { QStringLiteral("agora"), agora_ },
                { QStringLiteral("veiculo"), veiculo }, { QStringLiteral("placa"), placa },
                { QStringLiteral("transportadora"), transportadora },
                { QStringLiteral("retorno"), idRetorno_ } });
        ++resultado.romaneios;

        int vinculados = 0;
        for (const PedidoVisilog& p : r.pedidos) {
            if (const std::optional<QString> rejeicao = rejeicaoPedido(estado(p.pedido))) {
                // The order's earlier problems give way to this one.
                db_.exec(QStringLiteral("DELETE FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS WHERE "
                                        "SEQUENCIAL_PEDIDO = :pedido"),
                    { { QStringLiteral("pedido"), p.pedido } });
                guarda(romaneio, p.pedido, *rejeicao, placa);
                ++resultado.erros;
                continue;
            }
            aceita(p, romaneio, placa);
            ++vinculados;
        }
        if (vinculados == 0) {
            db_.exec(QStringLiteral("DELETE FROM NORAX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :romaneio"),
                { { QStringLiteral("romaneio"), romaneio } });
            --resultado.romaneios;
        }
    }

    qlonglong idRetorno() const { return idRetorno_; }
    ResultadoImportacao resultado;

private:
    qlonglong veiculoDaPlaca(const QString& placa)
    {
        // Visilog's plates compare as Roadnet's: trimmed, without "-" and blanks.
        const QString normalizada = normalizaPlaca(placa, TipoRetorno::Roadnet);
        const QHash<QString, qlonglong> achados
            = veiculosDoResultado(db_.exec(sqlVeiculosPorPlaca(TipoRetorno::Roadnet),
                { { QStringLiteral("placas"), arrayLiteral(QStringList { normalizada }) } }));
        return achados.value(normalizada, 0);
    }

    QVariant transportadoraDoVeiculo(qlonglong veiculo)
    {
        if (veiculo == 0)
            return {};
        return db_.scalar(
            QStringLiteral(
                "SELECT T.SEQUENCIAL_TRANSPORTADORA\n"
                "  FROM NORAX_VEN.TRANSPORTADORA T\n"
                "  JOIN NORAX_VEN.ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE\n"
                "  JOIN NORAX_FRO.PROPRIETARIO PR ON PR.CNPJ_CPF = E.CPF_CNPJ\n"
                "  JOIN NORAX_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_PROPRIETARIO = PR.CODIGO_PROPRIETARIO\n"
                " WHERE EQ.CODIGO_EQUIPAMENTO = :veiculo\n"
                " ORDER BY T.SEQUENCIAL_TRANSPORTADORA\n"
                " LIMIT 1"),
            { { QStringLiteral("veiculo"), veiculo } });
    }

    // The order as the checks see it, read after travaPedidos locked it: a competing run
    // that linked it meanwhile has committed, and its romaneio is seen here.
    EstadoPedido estado(qlonglong pedido)
    {
        const Result r = db_.exec(
            QStringLiteral(
                "SELECT P.SITUACAO, P.SEQUENCIAL_LOCAL_ENTREGA, R.SEQUENCIAL_ROMANEIO\n"
                "  FROM NORAX_VEN.PEDIDO P\n"
                "  LEFT JOIN NORAX_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
                " WHERE P.SEQUENCIAL_PEDIDO = :pedido\n"
                "   AND P.CODIGO_EMPRESA = CAST(:empresa AS integer)"),
            { { QStringLiteral("pedido"), pedido }, { QStringLiteral("empresa"), p_.empresa } });
        EstadoPedido e;
        if (r.rowCount() == 0)
            return e;
        e.daEmpresa = true;
        e.situacao = r.value(0, 0).toString();
        e.localEntrega = r.value(0, 1).toLongLong();
        e.romaneio = r.value(0, 2).toLongLong();
        return e;
    }

    void aceita(const PedidoVisilog& p, qlonglong romaneio, const QString& placa)
    {
        const Params v { { QStringLiteral("retorno"), idRetorno_ }, { QStringLiteral("empresa"), p_.empresa },
            { QStringLiteral("pedido"), p.pedido }, { QStringLiteral("romaneio"), romaneio },
            { QStringLiteral("ordem"), QVariant::fromValue(p.ordemCarregamento) },
            { QStringLiteral("rota"), p.codigoRota }, { QStringLiteral("placa"), placa },
            { QStringLiteral("agora"), agora_ } };
        db_.exec(
            QStringLiteral(
                "INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO\n"
                "       (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA,\n"
                "        ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO, CODIGO_ROTA_VISILOG)\n"
                "VALUES (nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO'), :retorno,\n"
                "        CAST(:empresa AS integer), :placa, :ordem, :pedido, :rota)"),
            v);
        db_.exec(
            QStringLiteral(
                "UPDATE NORAX_VEN.PEDIDO\n"
                "   SET SEQUENCIAL_ROMANEIO = :romaneio, USUARIO_INCLUSAO_ROMANEIO = NORAX.USUARIO_ERP(),\n"
                "       DATA_INCLUSAO_ROMANEIO = CAST(:agora AS timestamp), ORDEM_CARREGAMENTO = :ordem\n"
                " WHERE SEQUENCIAL_PEDIDO = :pedido"),
            v);
        ++resultado.pedidosVinculados;
    }

    void guarda(qlonglong romaneio, qlonglong pedido, const QString& descricao, const QString& placa)
    {
        const qlonglong id
            = db_.scalar(
                     QStringLiteral(
                         "INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS\n"
                         "       (ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO,\n"
                         "        DESCRICAO_INCONSISTENCIA, CODIGO_EMPRESA, DATA_IMPORTACAO, PLACA)\n"
                         "VALUES (nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON'), :romaneio, :pedido,\n"
                         "        :descricao, CAST(:empresa AS integer), CAST(:agora AS date), :placa)\n"
                         "RETURNING ID_INCONSISTENCIA"),
                     { { QStringLiteral("romaneio"), romaneio }, { QStringLiteral("pedido"), pedido },
                         { QStringLiteral("descricao"), descricao },
                         { QStringLiteral("empresa"), p_.empresa }, { QStringLiteral("agora"), agora_ },
                         { QStringLiteral("placa"), placa.isEmpty() ? QVariant() : QVariant(placa) } })
                  .toLongLong();
        db_.exec(QStringLiteral("INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:chave, :id)"),
            { { QStringLiteral("chave"), kChaveInconsistencias }, { QStringLiteral("id"), id } });
    }

    Database& db_;
    const ParametrosImportacao& p_;
    QDateTime agora_;
    QVariant frete_;
    qlonglong idRetorno_ = 0;
};

// The stored inconsistencies of key list 1, as the window lists them.
QList<Inconsistencia> inconsistenciasGuardadas(Database& db)
{
    const Result r = db.exec(QStringLiteral("SELECT I.ID_INCONSISTENCIA, I.SEQUENCIAL_ROMANEIO, "
                                            "I.SEQUENCIAL_PEDIDO, I.DESCRICAO_INCONSISTENCIA,\n"
                                            "       I.CODIGO_EMPRESA, I.DATA_IMPORTACAO, I.PLACA\n"
                                            "  FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS I\n"
                                            " WHERE I.ID_INCONSISTENCIA IN (SELECT CAST(NUMERO AS bigint) "
                                            "FROM NORAX.CLAUSULA_IN WHERE CHAVE = 1)\n"
                                            " ORDER BY I.SEQUENCIAL_PEDIDO, I.ID_INCONSISTENCIA"));
    QList<Inconsistencia> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << Inconsistencia { .id = r.value(i, 0).toLongLong(),
            .romaneio = r.value(i, 1).toLongLong(),
            .pedido = r.value(i, 2).toLongLong(),
            .descricao = r.value(i, 3).toString(),
            .empresa = r.value(i, 4).toLongLong(),
            .dataImportacao = r.value(i, 5).toDateTime(),
            .placa = r.value(i, 6).toString() };
    return out;
}

} // namespace

ResultadoImportacao importaRetornoVisilog(
    Database& db, const QString& arquivoJSon, const ParametrosImportacao& parametros)
{
    // No route in the period: nothing to import, and no run to record.
    if (semRotasVisilog(arquivoJSon)) {
        ResultadoImportacao vazio;
        vazio.ensaio = parametros.ensaio;
        vazio.semRotas = true;
        return vazio;
    }
    db.exec(QStringLiteral("DELETE FROM NORAX.CLAUSULA_IN WHERE CHAVE = :chave"),
        { { QStringLiteral("chave"), kChaveInconsistencias } });
    const QList<RotaVisilog> rotas = leRespostaVisilog(arquivoJSon);

    Execucao execucao(db, parametros);
    execucao.resultado.ensaio = parametros.ensaio;
    db.begin();
    try {
        execucao.inicia();
        execucao.resultado.idRetorno = execucao.idRetorno();
        execucao.travaPedidos(rotas);
        for (const RotaVisilog& r : rotas)
            execucao.rota(r);
        ResultadoImportacao r = execucao.resultado;
        r.inconsistencias = inconsistenciasGuardadas(db);
        // The accepted orders stay whatever the rejections (a dry run keeps nothing).
        if (parametros.ensaio) {
            db.rollback();
        } else {
            db.commit();
            r.gravado = true;
        }
        r.resultado = r.erros == 0 ? r.idRetorno : 0;
        return r;
    } catch (...) {
        if (db.inTransaction()) {
            try {
                db.rollback();
            } catch (...) {
                // the connection is gone; the first failure is the one to report
            }
        }
        throw;
    }
}

} // namespace rot::retorno
