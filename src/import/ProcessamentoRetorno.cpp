#include "import/ProcessamentoRetorno.h"

#include "common/db/Batch.h"
#include "common/Error.h"
#include "import/ChecagemPedidos.h"
#include "import/DespesaPedagio.h"
#include "import/VeiculosRetorno.h"

#include <algorithm>
#include <QHash>
#include <QSet>

namespace rot::retorno
{

namespace
{

enum ChaveRetorno { ChaveInconsistencias = 1, ChaveRomaneios = 2, ChavePedidosRomaneio = 3 };

const QString kVeiculoNaoCadastrado = QStringLiteral("Veículo não cadastrado.");

// What the run reads of the server and of the company once, at its start.
struct Contexto {
    QDateTime agora;
    QDate hoje;
    QString frete; // FRETE_PADRAO, "0" when empty
    bool atualizaCoordenadas = false;
    QVariant categoriaViagem;
};

// An accepted order: its link row and the change of its order row.
struct Vinculo {
    const ParadaRetorno* parada = nullptr;
    qlonglong romaneio = 0;
    qlonglong localEntrega = 0;
};

// A route as the run built it, with its inconsistencies in the order they arose: the
// vehicle's, the toll's (found when the tolls are posted), then the stops'.
struct RotaMontada {
    const RotaRetorno* rota = nullptr;
    qlonglong romaneio = 0;
    qlonglong veiculo = 0;
    bool lancaPedagio = false;
    QList<Inconsistencia> antesDoPedagio;
    QList<Inconsistencia> doPedagio;
    QList<Inconsistencia> dasParadas;
};

struct Montagem {
    QList<RotaMontada> rotas;
    QList<Vinculo> vinculos;
    QList<qlonglong> rejeitados; // orders whose stored inconsistencies are cleared
    QList<qlonglong> pedidosUltimoRomaneio; // key list 3 at the end
    bool algumRomaneio = false;
    int erros = 0;
    QString idRouteLembrado;
    QString idRouteUltimo;
};

QStringList textos(const QList<Decimal>& valores)
{
    QStringList t;
    t.reserve(valores.size());
    for (const Decimal& v : valores)
        t << v.toString();
    return t;
}

QList<qlonglong> pedidosDoArquivo(const RetornoLido& lido)
{
    QSet<qlonglong> vistos;
    QList<qlonglong> pedidos;
    for (const RotaRetorno& r : lido.rotas)
        for (const ParadaRetorno& p : r.paradas)
            if (!vistos.contains(p.pedido)) {
                vistos.insert(p.pedido);
                pedidos << p.pedido;
            }
    return pedidos;
}

QStringList placasDoArquivo(const RetornoLido& lido)
{
    QStringList placas;
    for (const RotaRetorno& r : lido.rotas)
        if (r.criaRomaneio)
            placas << normalizaPlaca(r.placa, lido.tipo);
    placas.removeDuplicates();
    return placas;
}

int romaneiosDoArquivo(const RetornoLido& lido)
{
    return int(std::count_if(
        lido.rotas.cbegin(), lido.rotas.cend(), [](const RotaRetorno& r) { return r.criaRomaneio; }));
}

bool lancaPedagioDaRota(const RetornoLido& lido, const RotaRetorno& r, const ParametrosImportacao& p)
{
    return lido.tipo != TipoRetorno::Roadnet && r.criaRomaneio && p.idTipoDespesaPedagio > 0
        && r.pedagio > Decimal(0);
}

// The checks and the decisions of the whole answer, in file order, over the orders as
// they were read and as the run changes them.
Montagem monta(const RetornoLido& lido, const ParametrosImportacao& parametros, const Contexto& ctx,
    QHash<qlonglong, EstadoPedido>& pedidos, const QHash<QString, qlonglong>& veiculos,
    const QList<qlonglong>& numerosRomaneio)
{
    Montagem m;
    const auto inconsistencia
        = [&](qlonglong romaneio, qlonglong pedido, const QString& texto, const QString& placa) {
              return Inconsistencia { .id = 0,
                  .romaneio = romaneio,
                  .pedido = pedido,
                  .descricao = texto,
                  .empresa = parametros.empresa,
                  .dataImportacao = ctx.agora,
                  .placa = placa };
          };
    const bool monitoramento = lido.tipo == TipoRetorno::PathFindMonitoramento;
    qsizetype proximoRomaneio = 0;
    for (const RotaRetorno& rota : lido.rotas) {
        RotaMontada montada;
        montada.rota = &rota;
        if (rota.criaRomaneio) {
            montada.romaneio = numerosRomaneio.at(proximoRomaneio++);
            montada.veiculo = veiculos.value(normalizaPlaca(rota.placa, lido.tipo), 0);
            if (montada.veiculo == 0)
                montada.antesDoPedagio
                    << inconsistencia(montada.romaneio, 0, kVeiculoNaoCadastrado, rota.placa);
            m.algumRomaneio = true;
            m.pedidosUltimoRomaneio.clear();
            montada.lancaPedagio = lancaPedagioDaRota(lido, rota, parametros);
            // The toll looks the vehicle up once more, and reports its absence again.
            if (montada.lancaPedagio && montada.veiculo == 0)
                montada.antesDoPedagio
                    << inconsistencia(montada.romaneio, 0, kVeiculoNaoCadastrado, rota.placa);
        }
        for (const ParadaRetorno& parada : rota.paradas) {
            if (monitoramento && m.idRouteLembrado.isEmpty())
                m.idRouteLembrado = parada.idRoute;
            m.idRouteUltimo = parada.idRoute;
            // Roadnet checks with the line's plate, PathFind with the header's.
            const QString placaChecagem = lido.tipo == TipoRetorno::Roadnet ? parada.placa : rota.placa;
            EstadoPedido& estado = pedidos[parada.pedido];
            if (const std::optional<QString> motivo = rejeicaoPedido(estado)) {
                montada.dasParadas << inconsistencia(montada.romaneio, parada.pedido, *motivo, placaChecagem);
                m.rejeitados << parada.pedido;
                ++m.erros;
            } else if (montada.veiculo < 1) {
                ++m.erros;
            } else if (monitoramento && parada.idRoute != m.idRouteLembrado) {
                ++m.erros;
            } else {
                m.vinculos << Vinculo { &parada, montada.romaneio, estado.localEntrega };
                m.pedidosUltimoRomaneio << parada.pedido;
                estado.romaneio = montada.romaneio; // a second stop of the order finds it linked
            }
        }
        m.rotas << montada;
    }
    return m;
}

Contexto contextoDe(const Result& r)
{
    Contexto c;
    c.agora = r.value(0, "AGORA").toDateTime();
    c.hoje = r.value(0, "HOJE").toDate();
    c.frete = r.value(0, "FRETE_PADRAO").toString();
    if (c.frete.isEmpty())
        c.frete = QStringLiteral("0");
    c.atualizaCoordenadas = r.value(0, "ATUALIZAR_COORDENADAS_CLIENTE").toLongLong() == 1;
    c.categoriaViagem = r.value(0, "ID_CATEGORIA_VIAGEM");
    return c;
}

QHash<qlonglong, EstadoPedido> estadosDe(const Result& r)
{
    QHash<qlonglong, EstadoPedido> estados;
    for (int i = 0; i < r.rowCount(); ++i)
        estados.insert(r.value(i, "SEQUENCIAL_PEDIDO").toLongLong(),
            EstadoPedido { .daEmpresa = true,
                .situacao = r.value(i, "SITUACAO").toString(),
                .romaneio = r.value(i, "ROMANEIO").toLongLong(),
                .localEntrega = r.value(i, "SEQUENCIAL_LOCAL_ENTREGA").toLongLong() });
    return estados;
}

// The romaneio rows of the routes, with their vehicle (null when none was found),
// distance, toll value and polyline, each marked with the run so that an undo takes back
// exactly these.
void insereRomaneios(Batch& lote, const Montagem& m, const RetornoLido& lido, const ParametrosImportacao& p,
    const Contexto& ctx, qlonglong idRetorno)
{
    QList<qlonglong> numeros, veiculos;
    QList<Decimal> kms, pedagios;
    QStringList polylines;
    for (const RotaMontada& r : m.rotas) {
        if (!r.rota->criaRomaneio)
            continue;
        numeros << r.romaneio;
        veiculos << r.veiculo;
        kms << r.rota->km;
        // Roadnet files carry no toll.
        pedagios << (lido.tipo == TipoRetorno::Roadnet ? Decimal(0) : r.rota->pedagio);
        polylines << r.rota->polyline.value_or(QString());
    }
    if (numeros.isEmpty())
        return;
    lote.add(
        QStringLiteral(
            "INSERT INTO NORAX_VEN.ROMANEIO\n"
            "       (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, EXPORTACAO, TIPO_TRANSPORTE, EXPEDIDO, LIBERADO,\n"
            "        VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO, CODIGO_MODALIDADE_FRETE, "
            "FRETE,\n"
            "        DATA, DATA_SAIDA, KM_FINAL, KM_INICIAL, VALE, SOBRA, EM_EXPEDICAO, "
            "IMPRESSO_FATURAMENTO,\n"
            "        IMPRESSO_ESTOQUE, NAO_POSSUI_BO, NAO_POSSUI_CHEQUE, PAGAR_DESCARGA, PAGAR_ENTREGA,\n"
            "        DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM, USUARIO_VISTO, CODIGO_VEICULO, VALOR_PEDAGIO,\n"
            "        POLYLINE_ROTEIRIZADOR, ID_RETORNO_ROTEIRIZADOR)\n"
            "SELECT V.ROMANEIO, CAST(:empresa AS integer), 0, 'PR', 0, 1, 0, 'L', 0, CAST(:frete AS "
            "varchar), 'E',\n"
            "       LOCALTIMESTAMP(0), LOCALTIMESTAMP(0), V.KM, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,\n"
            "       NORAX.USUARIO_ERP(), NULLIF(V.VEICULO, 0), V.PEDAGIO, NULLIF(V.POLYLINE, ''),\n"
            "       CAST(:retorno AS bigint)\n"
            "  FROM unnest(CAST(:romaneios AS bigint[]), CAST(:veiculos AS bigint[]), CAST(:kms AS "
            "numeric[]),\n"
            "              CAST(:pedagios AS numeric[]), CAST(:polylines AS text[]))\n"
            "       AS V(ROMANEIO, VEICULO, KM, PEDAGIO, POLYLINE)"),
        { { QStringLiteral("empresa"), p.empresa }, { QStringLiteral("frete"), ctx.frete },
            { QStringLiteral("retorno"), idRetorno }, { QStringLiteral("romaneios"), arrayLiteral(numeros) },
            { QStringLiteral("veiculos"), arrayLiteral(veiculos) },
            { QStringLiteral("kms"), arrayLiteral(textos(kms)) },
            { QStringLiteral("pedagios"), arrayLiteral(textos(pedagios)) },
            { QStringLiteral("polylines"), arrayLiteral(polylines) } });
    lote.add(QStringLiteral("INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO)\n"
                            "SELECT :chave, V.N FROM unnest(CAST(:romaneios AS numeric[])) AS V(N)"),
        { { QStringLiteral("chave"), int(ChaveRomaneios) },
            { QStringLiteral("romaneios"), arrayLiteral(numeros) } });
}

// The link rows and the order rows of the accepted orders.
void vinculaPedidos(Batch& lote, const Montagem& m, const RetornoLido& lido, const ParametrosImportacao& p,
    const Contexto& ctx, qlonglong idRetorno)
{
    if (m.vinculos.isEmpty())
        return;
    QList<qlonglong> pedidos, romaneios;
    QList<Decimal> ordens;
    QStringList placas, codigos, pois;
    for (const Vinculo& v : m.vinculos) {
        pedidos << v.parada->pedido;
        romaneios << v.romaneio;
        ordens << v.parada->ordemCarregamento;
        placas << v.parada->placa;
        codigos << v.parada->rotaCodigo;
        pois << v.parada->poi;
    }
    const Params valores { { QStringLiteral("retorno"), idRetorno }, { QStringLiteral("empresa"), p.empresa },
        { QStringLiteral("pedidos"), arrayLiteral(pedidos) },
        { QStringLiteral("romaneios"), arrayLiteral(romaneios) },
        { QStringLiteral("ordens"), arrayLiteral(textos(ordens)) },
        { QStringLiteral("placas"), arrayLiteral(placas) },
        { QStringLiteral("codigos"), arrayLiteral(codigos) }, { QStringLiteral("pois"), arrayLiteral(pois) },
        { QStringLiteral("agora"), ctx.agora },
        // Roadnet also moves the order row's loading order; the
        // monitoring layout records the route's identifiers.
        { QStringLiteral("com_ordem"), lido.tipo == TipoRetorno::Roadnet },
        { QStringLiteral("monitoramento"), lido.tipo == TipoRetorno::PathFindMonitoramento },
        { QStringLiteral("id_route"), m.idRouteLembrado } };
    lote.add(
        QStringLiteral(
            "INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO\n"
            "       (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA,\n"
            "        ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO)\n"
            "SELECT nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO'), CAST(:retorno AS bigint),\n"
            "       CAST(:empresa AS integer), V.PLACA, V.ORDEM, V.PEDIDO\n"
            "  FROM unnest(CAST(:pedidos AS bigint[]), CAST(:placas AS text[]), CAST(:ordens AS numeric[]))\n"
            "       WITH ORDINALITY AS V(PEDIDO, PLACA, ORDEM, N)\n"
            " ORDER BY V.N"),
        valores);
    lote.add(
        QStringLiteral(
            "UPDATE NORAX_VEN.PEDIDO P\n"
            "   SET SEQUENCIAL_ROMANEIO = V.ROMANEIO,\n"
            "       USUARIO_INCLUSAO_ROMANEIO = NORAX.USUARIO_ERP(),\n"
            "       DATA_INCLUSAO_ROMANEIO = CAST(:agora AS timestamp),\n"
            "       ORDEM_CARREGAMENTO = CASE WHEN CAST(:com_ordem AS boolean) THEN V.ORDEM ELSE "
            "P.ORDEM_CARREGAMENTO END,\n"
            "       ROTA_MONITORAMENTO_ID = CASE WHEN CAST(:monitoramento AS boolean) THEN CAST(:id_route AS "
            "varchar)\n"
            "                                    ELSE P.ROTA_MONITORAMENTO_ID END,\n"
            "       ROTA_MONITORAMENTO_CODIGO = CASE WHEN CAST(:monitoramento AS boolean) THEN V.CODIGO\n"
            "                                        ELSE P.ROTA_MONITORAMENTO_CODIGO END,\n"
            "       ROTA_MONITORAMENTO_POI = CASE WHEN CAST(:monitoramento AS boolean) THEN V.POI\n"
            "                                     ELSE P.ROTA_MONITORAMENTO_POI END\n"
            "  FROM unnest(CAST(:pedidos AS bigint[]), CAST(:romaneios AS bigint[]), CAST(:ordens AS "
            "numeric[]),\n"
            "              CAST(:codigos AS text[]), CAST(:pois AS text[])) AS V(PEDIDO, ROMANEIO, ORDEM, "
            "CODIGO, POI)\n"
            " WHERE P.SEQUENCIAL_PEDIDO = V.PEDIDO"),
        valores);
}

// PathFind with coordinate copying: each accepted stop's coordinates go to the order's
// delivery place, or else to the stop's customer when it exists; the last stop of a
// place or customer wins, as when the stops are applied one by one.
void atualizaCoordenadas(Batch& lote, const Montagem& m)
{
    QHash<qlonglong, const ParadaRetorno*> porLocal, porCliente;
    QList<qlonglong> ordemLocais, ordemClientes;
    for (const Vinculo& v : m.vinculos) {
        auto& destino = v.localEntrega > 0 ? porLocal : porCliente;
        auto& ordem = v.localEntrega > 0 ? ordemLocais : ordemClientes;
        const qlonglong chave = v.localEntrega > 0 ? v.localEntrega : v.parada->cliente;
        if (!destino.contains(chave))
            ordem << chave;
        destino.insert(chave, v.parada);
    }
    const auto atualiza = [&](const QString& tabela, const QString& chave, const QList<qlonglong>& chaves,
                              const QHash<qlonglong, const ParadaRetorno*>& paradas) {
        if (chaves.isEmpty())
            return;
        QStringList latitudes, longitudes;
        for (qlonglong c : chaves) {
            latitudes << paradas.value(c)->latitude;
            longitudes << paradas.value(c)->longitude;
        }
        lote.add(
            QStringLiteral("UPDATE %1 T SET LATITUDE = V.LATITUDE, LONGITUDE = V.LONGITUDE\n"
                           "  FROM unnest(CAST(:chaves AS bigint[]), CAST(:latitudes AS text[]),\n"
                           "              CAST(:longitudes AS text[])) AS V(CHAVE, LATITUDE, LONGITUDE)\n"
                           " WHERE T.%2 = V.CHAVE")
                .arg(tabela, chave),
            { { QStringLiteral("chaves"), arrayLiteral(chaves) },
                { QStringLiteral("latitudes"), arrayLiteral(latitudes) },
                { QStringLiteral("longitudes"), arrayLiteral(longitudes) } });
    };
    atualiza(QStringLiteral("NORAX_FIN.LOCAL_ENTREGA"), QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"),
        ordemLocais, porLocal);
    atualiza(
        QStringLiteral("NORAX_FIN.CLIENTE"), QStringLiteral("CODIGO_CLIENTE"), ordemClientes, porCliente);
}

// Stores the file in the run's row and renumbers the orders of every romaneio of key
// list 2, in one round trip.
void guardaArquivoEAjusta(Database& db, qlonglong idRetorno, const QByteArray& arquivo)
{
    Batch lote(db);
    lote.add(QStringLiteral("UPDATE NORAX_VEN.RETORNO_ROTEIRIZADOR SET ARQUIVO = decode(:arquivo, 'base64')\n"
                            " WHERE ID_RETORNO_ROTEIRIZADOR = :id"),
        { { QStringLiteral("arquivo"), QString::fromLatin1(arquivo.toBase64()) },
            { QStringLiteral("id"), idRetorno } });
    // AjustaOrdemPedidos
    lote.add(QStringLiteral("SELECT NORAX_VEN.PKG_ROMANEIO_AJUSTA_SEQUENCIA_PEDIDOS(C.NUMERO)\n"
                            "  FROM NORAX.CLAUSULA_IN C WHERE C.CHAVE = :chave ORDER BY C.NUMERO"),
        { { QStringLiteral("chave"), int(ChaveRomaneios) } });
    lote.run();
}

} // namespace

ResultadoImportacao importaRetorno(
    Database& db, const RetornoLido& lido, const ParametrosImportacao& parametros)
{
    ResultadoImportacao resultado;
    resultado.ensaio = parametros.ensaio;
    {
        // Keys 1 and 2 are cleared before the transaction: they stay cleared whatever happens.
        Batch limpa(db);
        for (int chave : { int(ChaveInconsistencias), int(ChaveRomaneios) })
            limpa.add(QStringLiteral("DELETE FROM NORAX.CLAUSULA_IN WHERE CHAVE = :chave"),
                { { QStringLiteral("chave"), chave } });
        limpa.run();
    }
    db.begin();
    try {
        const QList<qlonglong> pedidos = pedidosDoArquivo(lido);
        const QStringList placas = placasDoArquivo(lido);
        const int totalRomaneios = romaneiosDoArquivo(lido);
        const bool algumPedagio = std::any_of(lido.rotas.cbegin(), lido.rotas.cend(),
            [&](const RotaRetorno& r) { return lancaPedagioDaRota(lido, r, parametros); });
        const Params empresa { { QStringLiteral("empresa"), parametros.empresa } };

        Batch leituras(db);
        leituras.add(
            QStringLiteral(
                "SELECT LOCALTIMESTAMP(0) AS AGORA, CURRENT_DATE AS HOJE, P.FRETE_PADRAO,\n"
                "       P.ATUALIZAR_COORDENADAS_CLIENTE, P.ID_CATEGORIA_VIAGEM\n"
                "  FROM (SELECT 1) X\n"
                "  LEFT JOIN NORAX_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = CAST(:empresa AS integer)"),
            empresa);
        leituras.add(
            QStringLiteral(
                "INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR\n"
                "       (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO)\n"
                "VALUES (nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR'), CAST(:empresa AS integer),\n"
                "        LOCALTIMESTAMP(0), CAST(:nome AS varchar), 'F')\n"
                "RETURNING ID_RETORNO_ROTEIRIZADOR"),
            { { QStringLiteral("empresa"), parametros.empresa },
                { QStringLiteral("nome"), parametros.nomeArquivo } });
        leituras.add(
            QStringLiteral("SELECT nextval('NORAX_VEN.SQ_ROMANEIO') AS ROMANEIO\n"
                           "  FROM generate_series(1, CAST(:quantidade AS integer)) AS G(N) ORDER BY G.N"),
            { { QStringLiteral("quantidade"), totalRomaneios } });
        leituras.add(sqlVeiculosPorPlaca(lido.tipo), { { QStringLiteral("placas"), arrayLiteral(placas) } });
        // The orders are locked before they are checked, in one order so that two runs
        // never wait for each other crosswise: a second run sees them as the first left them.
        const Params doArquivo { { QStringLiteral("empresa"), parametros.empresa },
            { QStringLiteral("pedidos"), arrayLiteral(pedidos) } };
        leituras.add(QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO FROM NORAX_VEN.PEDIDO P\n"
                                    " WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))\n"
                                    "   AND P.CODIGO_EMPRESA = CAST(:empresa AS integer)\n"
                                    " ORDER BY P.SEQUENCIAL_PEDIDO FOR UPDATE OF P"),
            doArquivo);
        leituras.add(QStringLiteral(
                         "SELECT P.SEQUENCIAL_PEDIDO, P.SITUACAO, P.SEQUENCIAL_LOCAL_ENTREGA,\n"
                         "       R.SEQUENCIAL_ROMANEIO AS ROMANEIO\n"
                         "  FROM NORAX_VEN.PEDIDO P\n"
                         "  LEFT JOIN NORAX_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
                         " WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))\n"
                         "   AND P.CODIGO_EMPRESA = CAST(:empresa AS integer)"),
            doArquivo);
        if (algumPedagio) {
            leituras.add(sqlTipoDespesa(), { { QStringLiteral("tipo"), parametros.idTipoDespesaPedagio } });
            leituras.add(sqlFornecedorEmpresa(), empresa);
        }
        const std::vector<Result> lidos = leituras.run();

        const Contexto ctx = contextoDe(lidos[0]);
        resultado.idRetorno = lidos[1].value(0, 0).toLongLong();
        QList<qlonglong> numerosRomaneio;
        for (int i = 0; i < lidos[2].rowCount(); ++i)
            numerosRomaneio << lidos[2].value(i, 0).toLongLong();
        QHash<qlonglong, EstadoPedido> estados = estadosDe(lidos[5]);

        Montagem m = monta(lido, parametros, ctx, estados, veiculosDoResultado(lidos[3]), numerosRomaneio);

        Batch escritas(db);
        insereRomaneios(escritas, m, lido, parametros, ctx, resultado.idRetorno);
        if (m.algumRomaneio) {
            escritas.add(QStringLiteral("DELETE FROM NORAX.CLAUSULA_IN WHERE CHAVE = :chave"),
                { { QStringLiteral("chave"), int(ChavePedidosRomaneio) } });
            if (!m.pedidosUltimoRomaneio.isEmpty())
                escritas.add(
                    QStringLiteral("INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO)\n"
                                   "SELECT :chave, V.N FROM unnest(CAST(:pedidos AS numeric[])) AS V(N)"),
                    { { QStringLiteral("chave"), int(ChavePedidosRomaneio) },
                        { QStringLiteral("pedidos"), arrayLiteral(m.pedidosUltimoRomaneio) } });
        }
        // limpaInconsistenciaPedido of every rejected order
        if (!m.rejeitados.isEmpty())
            escritas.add(QStringLiteral("DELETE FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS\n"
                                        " WHERE SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))"),
                { { QStringLiteral("pedidos"), arrayLiteral(m.rejeitados) } });
        vinculaPedidos(escritas, m, lido, parametros, ctx, resultado.idRetorno);
        if (lido.tipo != TipoRetorno::Roadnet && ctx.atualizaCoordenadas)
            atualizaCoordenadas(escritas, m);
        escritas.run();

        if (algumPedagio) {
            const CadastroPedagio cadastro = cadastroPedagio(
                parametros.idTipoDespesaPedagio, ctx.categoriaViagem, lidos[6], lidos[7], ctx.hoje);
            QList<DespesaPedagio> despesas;
            QList<RotaMontada*> rotasComPedagio;
            for (RotaMontada& r : m.rotas)
                if (r.lancaPedagio) {
                    despesas << DespesaPedagio { .romaneio = r.romaneio,
                        .veiculo = r.veiculo,
                        .entregas = r.rota->entregas,
                        .kmInicial = Decimal(0),
                        .kmFinal = r.rota->km,
                        .valor = r.rota->pedagio };
                    rotasComPedagio << &r;
                }
            const QList<QStringList> mensagens = lancaDespesasPedagio(db, cadastro, despesas);
            for (qsizetype i = 0; i < rotasComPedagio.size(); ++i)
                for (const QString& texto : mensagens.value(i)) {
                    RotaMontada& r = *rotasComPedagio[i];
                    r.doPedagio << Inconsistencia { .id = 0,
                        .romaneio = r.romaneio,
                        .pedido = 0,
                        .descricao = texto,
                        .empresa = parametros.empresa,
                        .dataImportacao = ctx.agora,
                        .placa = r.rota->placa };
                    ++m.erros;
                }
        }

        for (const RotaMontada& r : m.rotas)
            resultado.inconsistencias << r.antesDoPedagio << r.doPedagio << r.dasParadas;
        if (!resultado.inconsistencias.isEmpty()) {
            // Their keys, in the order they arose, and key list 1 with them.
            const Result ids
                = db.exec(QStringLiteral(
                              "WITH IDS AS (SELECT nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON') AS ID\n"
                              "               FROM generate_series(1, CAST(:quantidade AS integer)) AS G(N)\n"
                              "              ORDER BY G.N)\n"
                              "INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO) SELECT :chave, ID FROM IDS "
                              "RETURNING NUMERO"),
                    { { QStringLiteral("quantidade"), int(resultado.inconsistencias.size()) },
                        { QStringLiteral("chave"), int(ChaveInconsistencias) } });
            QList<qlonglong> numeros;
            for (int i = 0; i < ids.rowCount(); ++i)
                numeros << ids.value(i, 0).toLongLong();
            std::sort(numeros.begin(), numeros.end());
            for (qsizetype i = 0; i < resultado.inconsistencias.size(); ++i)
                resultado.inconsistencias[i].id = numeros.value(i);
        }

        resultado.erros = m.erros;
        resultado.romaneios = totalRomaneios;
        resultado.pedidosVinculados = int(m.vinculos.size());
        resultado.idRouteDivergente
            = lido.tipo == TipoRetorno::PathFindMonitoramento && m.idRouteUltimo != m.idRouteLembrado;

        if (m.erros > 0) {
            db.rollback();
            resultado.resultado = resultado.idRouteDivergente ? -1 : 0;
            return resultado;
        }
        if (parametros.ensaio) {
            // Everything a real run writes, the later steps included, and then nothing stays.
            guardaArquivoEAjusta(db, resultado.idRetorno, parametros.arquivo);
            db.rollback();
        } else {
            db.commit(); // throws when the server undid the transaction instead
            resultado.gravado = true;
            // The routes are imported now, whatever happens to these two steps.
            try {
                guardaArquivoEAjusta(db, resultado.idRetorno, parametros.arquivo);
            } catch (const Error& e) {
                resultado.falhaPosterior = e.message();
            }
        }
        resultado.resultado = resultado.idRetorno;
        return resultado;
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
