#include "import/GravacaoRetorno.h"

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
const QString kSemPlaca = QStringLiteral("Placa não Cadastrada para a Rota: ");

// What a source writes, where the Parts differ.
struct Regras {
    QString tipoTransporte = QStringLiteral("PR"); // own fleet; Visilog: "TE", carriers
    bool fretePadraoZero = true; // FRETE_PADRAO empty is "0" (Visilog keeps it as it is)
    bool freteEmitente = true; // FRETE "E" (Visilog leaves it unset)
    bool veiculoAusenteNulo = true; // a vehicle not found is null (Visilog stores 0)
    bool exigeVeiculo = false; // an order of a route without vehicle is not linked: files
    bool placaObrigatoria = false; // a route without plate is refused: Visilog
    bool ordemNoPedido = false; // ORDEM_CARREGAMENTO of the order row: Roadnet, Visilog
    bool pathFind = false; // VALOR_PEDAGIO and its expense, polyline, coordinates
    bool monitoramento = false; // idRoute and the route columns of the order row
    bool pedagioNoRomaneio = true; // VALOR_PEDAGIO written (0 but for PathFind); not Visilog
    bool transportadora = false; // PLACA_VEICULO and the owner's carrier: Visilog
    bool idRavex = false; // ID_INTEGRACAO_RAVEX: the route's code
    bool descartaRomaneioVazio = false; // a romaneio without orders is not kept: Visilog
    bool rejeicoesNaLista = true; // a rejected order is an inconsistency (Ravex only logs it)
    bool guardaNaTabela = false; // inconsistencies stored (Visilog, Ravex); files: in the result only
    bool dataSemHora = false; // stored inconsistencies dated by the server's day: Visilog
    bool listaPorPedido = false; // the inconsistencies listed by order, as the window reads them: Visilog
    bool chavesArquivo = false; // key lists 1 to 3, file stored, loading order adjusted: files
    bool chaveInconsistencias = false; // key list 1: files, Visilog
};

Regras regrasDe(TipoRetorno tipo)
{
    Regras r;
    switch (tipo) {
    case TipoRetorno::Roadnet:
        r.exigeVeiculo = r.ordemNoPedido = r.chavesArquivo = r.chaveInconsistencias = true;
        break;
    case TipoRetorno::PathFindMonitoramento:
        r.monitoramento = true;
        [[fallthrough]];
    case TipoRetorno::PathFind:
        r.exigeVeiculo = r.pathFind = r.chavesArquivo = r.chaveInconsistencias = true;
        break;
    case TipoRetorno::Visilog:
        r.tipoTransporte = QStringLiteral("TE");
        r.fretePadraoZero = r.freteEmitente = r.veiculoAusenteNulo = r.pedagioNoRomaneio = false;
        r.placaObrigatoria = r.ordemNoPedido = r.transportadora = r.descartaRomaneioVazio = true;
        r.guardaNaTabela = r.dataSemHora = r.listaPorPedido = r.chaveInconsistencias = true;
        break;
    case TipoRetorno::Ravex:
        r.idRavex = r.guardaNaTabela = true;
        r.rejeicoesNaLista = false;
        break;
    }
    return r;
}

// What the run reads of the server and of the company once, at its start.
struct Contexto {
    QDateTime agora;
    QDate hoje;
    QVariant frete; // FRETE_PADRAO ("0" when empty, but for Visilog)
    bool atualizaCoordenadas = false;
    QVariant categoriaViagem;
};

// What the run reads before it decides anything: the context, its own row, the
// romaneio numbers, the vehicles and carriers of the plates, the orders (locked) and,
// when a toll is posted, the toll's register.
struct Inicio {
    Contexto ctx;
    qlonglong idRetorno = 0;
    QList<qlonglong> numerosRomaneio; // for the routes that open one without a number yet
    QHash<QString, qlonglong> veiculos; // by normalised plate
    QHash<qlonglong, qlonglong> transportadoras; // by vehicle (Visilog)
    QHash<qlonglong, EstadoPedido> pedidos;
    std::optional<CadastroPedagio> pedagio;
};

// An accepted order: its link row and the change of its order row.
struct Vinculo {
    const ParadaRetorno* parada = nullptr;
    qlonglong romaneio = 0;
    qlonglong localEntrega = 0;
};

// A route as the run built it, with its inconsistencies in the order they arose: the
// plate's or the vehicle's, the toll's (found when the tolls are posted), then the stops'.
struct RotaMontada {
    const RotaRetorno* rota = nullptr;
    qlonglong romaneio = 0; // 0: stops read before any route began (no romaneio)
    qlonglong veiculo = 0;
    bool recusada = false; // no plate (Visilog): no romaneio, no stops
    bool lancaPedagio = false;
    int vinculados = 0;
    QList<Inconsistencia> antesDoPedagio;
    QList<Inconsistencia> doPedagio;
    QList<Inconsistencia> dasParadas;

    // Its romaneio is written (and kept, when the run is).
    bool gravaRomaneio(const Regras& regras) const
    {
        return romaneio != 0 && !recusada && !(regras.descartaRomaneioVazio && vinculados == 0);
    }
};

struct Montagem {
    QList<RotaMontada> rotas;
    QList<Vinculo> vinculos;
    QList<qlonglong> rejeitados; // orders whose stored inconsistencies are cleared
    QList<std::optional<Rejeicao>> rejeicoes; // per stop of the answer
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

bool lancaPedagioDaRota(const Regras& regras, const RotaRetorno& r, const ParametrosImportacao& p)
{
    return regras.pathFind && r.criaRomaneio && p.idTipoDespesaPedagio > 0 && r.pedagio > Decimal(0);
}

// --- 1. Reading: everything the run needs before it decides, in one round trip ---

QList<qlonglong> pedidosDoRetorno(const RetornoLido& lido)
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

QStringList placasDoRetorno(const RetornoLido& lido)
{
    QStringList placas;
    for (const RotaRetorno& r : lido.rotas)
        if (r.criaRomaneio)
            placas << normalizaPlaca(r.placa, lido.tipo);
    placas.removeDuplicates();
    return placas;
}

// The routes that open a romaneio whose number the run draws.
int romaneiosASortear(const RetornoLido& lido)
{
    return int(std::count_if(lido.rotas.cbegin(), lido.rotas.cend(),
        [](const RotaRetorno& r) { return r.criaRomaneio && r.romaneio == 0; }));
}

Contexto contextoDe(const Result& r, const Regras& regras)
{
    Contexto c;
    c.agora = r.value(0, "AGORA").toDateTime();
    c.hoje = r.value(0, "HOJE").toDate();
    c.frete = r.value(0, "FRETE_PADRAO");
    if (regras.fretePadraoZero && c.frete.toString().isEmpty())
        c.frete = QStringLiteral("0");
    c.atualizaCoordenadas = r.value(0, "ATUALIZAR_COORDENADAS_CLIENTE").toLongLong() == 1;
    c.categoriaViagem = r.value(0, "ID_CATEGORIA_VIAGEM");
    return c;
}

// Visilog: the carrier of each vehicle's owner (the same CNPJ); the first wins.
QHash<qlonglong, qlonglong> transportadorasDosVeiculos(
    Database& db, const QHash<QString, qlonglong>& veiculos)
{
    QHash<qlonglong, qlonglong> out;
    if (veiculos.isEmpty())
        return out;
    const Result r
        = db.exec(QStringLiteral("SELECT DISTINCT ON (EQ.CODIGO_EQUIPAMENTO) EQ.CODIGO_EQUIPAMENTO,\n"
                                 "       T.SEQUENCIAL_TRANSPORTADORA\n"
                                 "  FROM NORAX_VEN.TRANSPORTADORA T\n"
                                 "  JOIN NORAX_VEN.ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE\n"
                                 "  JOIN NORAX_FRO.PROPRIETARIO PR ON PR.CNPJ_CPF = E.CPF_CNPJ\n"
                                 "  JOIN NORAX_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_PROPRIETARIO = "
                                 "PR.CODIGO_PROPRIETARIO\n"
                                 " WHERE EQ.CODIGO_EQUIPAMENTO = ANY (CAST(:veiculos AS bigint[]))\n"
                                 " ORDER BY EQ.CODIGO_EQUIPAMENTO, T.SEQUENCIAL_TRANSPORTADORA"),
            { { QStringLiteral("veiculos"),
                arrayLiteral(QList<qlonglong>(veiculos.cbegin(), veiculos.cend())) } });
    for (int i = 0; i < r.rowCount(); ++i)
        out.insert(r.value(i, 0).toLongLong(), r.value(i, 1).toLongLong());
    return out;
}

// The run's start: its row inserted, and everything it reads. The orders are locked by
// the checker's first statement and read by its second, in this pipeline's order.
Inicio leInicio(Database& db, const RetornoLido& lido, const ParametrosImportacao& p, const Regras& regras)
{
    const bool algumPedagio = std::any_of(lido.rotas.cbegin(), lido.rotas.cend(),
        [&](const RotaRetorno& r) { return lancaPedagioDaRota(regras, r, p); });
    const Params empresa { { QStringLiteral("empresa"), p.empresa } };
    const Params doRetorno { { QStringLiteral("empresa"), p.empresa },
        { QStringLiteral("pedidos"), arrayLiteral(pedidosDoRetorno(lido)) } };

    Batch leituras(db);
    leituras.add(
        QStringLiteral("SELECT LOCALTIMESTAMP(0) AS AGORA, CURRENT_DATE AS HOJE, P.FRETE_PADRAO,\n"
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
        { { QStringLiteral("empresa"), p.empresa }, { QStringLiteral("nome"), p.nomeArquivo } });
    leituras.add(
        QStringLiteral("SELECT nextval('NORAX_VEN.SQ_ROMANEIO') AS ROMANEIO\n"
                       "  FROM generate_series(1, CAST(:quantidade AS integer)) AS G(N) ORDER BY G.N"),
        { { QStringLiteral("quantidade"), romaneiosASortear(lido) } });
    leituras.add(sqlVeiculosPorPlaca(lido.tipo),
        { { QStringLiteral("placas"), arrayLiteral(placasDoRetorno(lido)) } });
    leituras.add(sqlTravaPedidos(), doRetorno);
    leituras.add(sqlEstadoPedidos(), doRetorno);
    if (algumPedagio) {
        leituras.add(sqlTipoDespesa(), { { QStringLiteral("tipo"), p.idTipoDespesaPedagio } });
        leituras.add(sqlFornecedorEmpresa(), empresa);
    }
    const std::vector<Result> lidos = leituras.run();

    Inicio inicio;
    inicio.ctx = contextoDe(lidos[0], regras);
    inicio.idRetorno = lidos[1].value(0, 0).toLongLong();
    for (int i = 0; i < lidos[2].rowCount(); ++i)
        inicio.numerosRomaneio << lidos[2].value(i, 0).toLongLong();
    inicio.veiculos = veiculosDoResultado(lidos[3]);
    inicio.pedidos = estadosDosPedidos(lidos[5]);
    if (algumPedagio)
        inicio.pedagio = cadastroPedagio(
            p.idTipoDespesaPedagio, inicio.ctx.categoriaViagem, lidos[6], lidos[7], inicio.ctx.hoje);
    if (regras.transportadora)
        inicio.transportadoras = transportadorasDosVeiculos(db, inicio.veiculos);
    return inicio;
}

// --- 2. The decisions of the whole answer, in its order, over the orders as they were
// read and as the run changes them ---

Montagem monta(const RetornoLido& lido, const ParametrosImportacao& p, const Regras& regras, Inicio& inicio)
{
    Montagem m;
    const auto inconsistencia = [&](qlonglong romaneio, qlonglong pedido, const QString& texto,
                                    const QString& placa) {
        return Inconsistencia { .id = 0,
            .romaneio = romaneio,
            .pedido = pedido,
            .descricao = texto,
            .empresa = p.empresa,
            .dataImportacao = regras.dataSemHora ? inicio.ctx.agora.date().startOfDay() : inicio.ctx.agora,
            .placa = placa };
    };
    qsizetype proximoNumero = 0;
    for (const RotaRetorno& rota : lido.rotas) {
        RotaMontada montada;
        montada.rota = &rota;
        if (rota.criaRomaneio) {
            montada.romaneio
                = rota.romaneio != 0 ? rota.romaneio : inicio.numerosRomaneio.at(proximoNumero++);
            if (regras.placaObrigatoria && rota.placa.trimmed().isEmpty()) {
                montada.recusada = true;
                montada.antesDoPedagio
                    << inconsistencia(montada.romaneio, 0, kSemPlaca + rota.codigo, QString());
                ++m.erros;
                m.rejeicoes.append(QList<std::optional<Rejeicao>>(rota.paradas.size()));
                m.rotas << montada;
                continue;
            }
            montada.veiculo = inicio.veiculos.value(normalizaPlaca(rota.placa, lido.tipo), 0);
            if (montada.veiculo == 0)
                montada.antesDoPedagio
                    << inconsistencia(montada.romaneio, 0, kVeiculoNaoCadastrado, rota.placa);
            m.algumRomaneio = true;
            m.pedidosUltimoRomaneio.clear();
            montada.lancaPedagio = lancaPedagioDaRota(regras, rota, p);
            // The toll looks the vehicle up once more, and reports its absence again.
            if (montada.lancaPedagio && montada.veiculo == 0)
                montada.antesDoPedagio
                    << inconsistencia(montada.romaneio, 0, kVeiculoNaoCadastrado, rota.placa);
        }
        for (const ParadaRetorno& parada : rota.paradas) {
            if (regras.monitoramento && m.idRouteLembrado.isEmpty())
                m.idRouteLembrado = parada.idRoute;
            m.idRouteUltimo = parada.idRoute;
            // Roadnet checks with the line's plate, the others with the route's.
            const QString placaChecagem = lido.tipo == TipoRetorno::Roadnet ? parada.placa : rota.placa;
            EstadoPedido& estado = inicio.pedidos[parada.pedido];
            const std::optional<Rejeicao> rejeicao = rejeicaoPedido(estado);
            m.rejeicoes << rejeicao;
            if (rejeicao) {
                montada.dasParadas << inconsistencia(
                    montada.romaneio, parada.pedido, rejeicao->texto, placaChecagem);
                m.rejeitados << parada.pedido;
                ++m.erros;
            } else if (regras.exigeVeiculo && montada.veiculo < 1) {
                ++m.erros;
            } else if (regras.monitoramento && parada.idRoute != m.idRouteLembrado) {
                ++m.erros;
            } else {
                m.vinculos << Vinculo { &parada, montada.romaneio, estado.localEntrega };
                m.pedidosUltimoRomaneio << parada.pedido;
                estado.romaneio = montada.romaneio; // a second stop of the order finds it linked
                ++montada.vinculados;
            }
        }
        m.rotas << montada;
    }
    return m;
}

// --- 3. The writes of the routes, in one pipeline ---

// The romaneio rows of the routes with their vehicle, distance and the columns of the
// source, each marked with the run so that an undo takes back exactly these.
void insereRomaneios(
    Batch& lote, const Montagem& m, const ParametrosImportacao& p, const Regras& regras, const Inicio& inicio)
{
    QList<qlonglong> numeros, veiculos, transportadoras;
    QList<Decimal> kms, pedagios;
    QStringList polylines, placas, codigos;
    for (const RotaMontada& r : m.rotas) {
        if (!r.gravaRomaneio(regras))
            continue;
        numeros << r.romaneio;
        veiculos << r.veiculo;
        transportadoras << inicio.transportadoras.value(r.veiculo, 0);
        kms << r.rota->km;
        pedagios << (regras.pathFind ? r.rota->pedagio : Decimal(0)); // Roadnet and Ravex carry no toll
        polylines << r.rota->polyline.value_or(QString());
        placas << r.rota->placa;
        codigos << r.rota->codigo;
    }
    if (numeros.isEmpty())
        return;
    // The columns every romaneio of a run is written with, each source's own among them.
    QStringList colunas { "SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "EXPORTACAO", "TIPO_TRANSPORTE",
        "EXPEDIDO", "LIBERADO", "VALOR_FRETE", "LOCAL_EXPEDICAO", "POSSUI_ROMANEIO_TRANSBORDO",
        "CODIGO_MODALIDADE_FRETE" };
    QStringList valores { "V.ROMANEIO", "CAST(:empresa AS integer)", "0", "CAST(:tipo_transporte AS varchar)",
        "0", "1", "0", "'L'", "0", "CAST(:frete AS varchar)" };
    if (regras.freteEmitente) {
        colunas << "FRETE";
        valores << "'E'";
    }
    colunas << "DATA"
            << "DATA_SAIDA"
            << "KM_FINAL"
            << "KM_INICIAL";
    valores << "LOCALTIMESTAMP(0)"
            << "LOCALTIMESTAMP(0)"
            << "V.KM"
            << "0";
    for (const char* zero : { "VALE", "SOBRA", "EM_EXPEDICAO", "IMPRESSO_FATURAMENTO", "IMPRESSO_ESTOQUE",
             "NAO_POSSUI_BO", "NAO_POSSUI_CHEQUE", "PAGAR_DESCARGA", "PAGAR_ENTREGA",
             "DESPESA_ADICIONAL_FRETE", "EXPEDICAO_PALM" }) {
        colunas << QString::fromLatin1(zero);
        valores << "0";
    }
    colunas << "USUARIO_VISTO"
            << "CODIGO_VEICULO";
    valores << "NORAX.USUARIO_ERP()" << (regras.veiculoAusenteNulo ? "NULLIF(V.VEICULO, 0)" : "V.VEICULO");
    if (regras.pedagioNoRomaneio) {
        colunas << "VALOR_PEDAGIO";
        valores << "V.PEDAGIO";
    }
    if (regras.transportadora) {
        colunas << "PLACA_VEICULO"
                << "SEQUENCIAL_TRANSPORTADORA";
        valores << "V.PLACA"
                << "NULLIF(V.TRANSPORTADORA, 0)";
    }
    if (regras.pathFind) {
        colunas << "POLYLINE_ROTEIRIZADOR";
        valores << "NULLIF(V.POLYLINE, '')";
    }
    if (regras.idRavex) {
        colunas << "ID_INTEGRACAO_RAVEX";
        valores << "V.CODIGO";
    }
    colunas << "ID_RETORNO_ROTEIRIZADOR";
    valores << "CAST(:retorno AS bigint)";
    lote.add(
        QStringLiteral("INSERT INTO NORAX_VEN.ROMANEIO\n"
                       "       (%1)\n"
                       "SELECT %2\n"
                       "  FROM unnest(CAST(:romaneios AS bigint[]), CAST(:veiculos AS bigint[]),\n"
                       "              CAST(:kms AS numeric[]), CAST(:pedagios AS numeric[]),\n"
                       "              CAST(:polylines AS text[]), CAST(:placas AS text[]),\n"
                       "              CAST(:transportadoras AS bigint[]), CAST(:codigos AS text[]))\n"
                       "       AS V(ROMANEIO, VEICULO, KM, PEDAGIO, POLYLINE, PLACA, TRANSPORTADORA, CODIGO)")
            .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
        { { QStringLiteral("empresa"), p.empresa },
            { QStringLiteral("tipo_transporte"), regras.tipoTransporte },
            { QStringLiteral("frete"), inicio.ctx.frete }, { QStringLiteral("retorno"), inicio.idRetorno },
            { QStringLiteral("romaneios"), arrayLiteral(numeros) },
            { QStringLiteral("veiculos"), arrayLiteral(veiculos) },
            { QStringLiteral("kms"), arrayLiteral(textos(kms)) },
            { QStringLiteral("pedagios"), arrayLiteral(textos(pedagios)) },
            { QStringLiteral("polylines"), arrayLiteral(polylines) },
            { QStringLiteral("placas"), arrayLiteral(placas) },
            { QStringLiteral("transportadoras"), arrayLiteral(transportadoras) },
            { QStringLiteral("codigos"), arrayLiteral(codigos) } });
    if (regras.chavesArquivo)
        lote.add(QStringLiteral("INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO)\n"
                                "SELECT :chave, V.N FROM unnest(CAST(:romaneios AS numeric[])) AS V(N)"),
            { { QStringLiteral("chave"), int(ChaveRomaneios) },
                { QStringLiteral("romaneios"), arrayLiteral(numeros) } });
}

// Key list 3: the orders linked to the last romaneio opened.
void pedidosDoUltimoRomaneio(Batch& lote, const Montagem& m)
{
    if (!m.algumRomaneio)
        return;
    lote.add(QStringLiteral("DELETE FROM NORAX.CLAUSULA_IN WHERE CHAVE = :chave"),
        { { QStringLiteral("chave"), int(ChavePedidosRomaneio) } });
    if (!m.pedidosUltimoRomaneio.isEmpty())
        lote.add(QStringLiteral("INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO)\n"
                                "SELECT :chave, V.N FROM unnest(CAST(:pedidos AS numeric[])) AS V(N)"),
            { { QStringLiteral("chave"), int(ChavePedidosRomaneio) },
                { QStringLiteral("pedidos"), arrayLiteral(m.pedidosUltimoRomaneio) } });
}

// The link rows and the order rows of the accepted orders.
void vinculaPedidos(
    Batch& lote, const Montagem& m, const ParametrosImportacao& p, const Regras& regras, const Inicio& inicio)
{
    if (m.vinculos.isEmpty())
        return;
    QList<qlonglong> pedidos, romaneios;
    QList<Decimal> ordens;
    QStringList placas, codigos, pois, rotasVisilog;
    for (const Vinculo& v : m.vinculos) {
        pedidos << v.parada->pedido;
        romaneios << v.romaneio;
        ordens << v.parada->ordemCarregamento;
        placas << v.parada->placa;
        codigos << v.parada->rotaCodigo;
        pois << v.parada->poi;
        rotasVisilog << (v.parada->rotaVisilog ? QString::number(*v.parada->rotaVisilog) : QString());
    }
    const Params valores { { QStringLiteral("retorno"), inicio.idRetorno },
        { QStringLiteral("empresa"), p.empresa }, { QStringLiteral("agora"), inicio.ctx.agora },
        { QStringLiteral("com_ordem"), regras.ordemNoPedido },
        { QStringLiteral("monitoramento"), regras.monitoramento },
        { QStringLiteral("id_route"), m.idRouteLembrado },
        { QStringLiteral("pedidos"), arrayLiteral(pedidos) },
        { QStringLiteral("romaneios"), arrayLiteral(romaneios) },
        { QStringLiteral("ordens"), arrayLiteral(textos(ordens)) },
        { QStringLiteral("placas"), arrayLiteral(placas) },
        { QStringLiteral("codigos"), arrayLiteral(codigos) }, { QStringLiteral("pois"), arrayLiteral(pois) },
        { QStringLiteral("rotas_visilog"), arrayLiteral(rotasVisilog) } };
    lote.add(
        QStringLiteral(
            "INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO\n"
            "       (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA,\n"
            "        ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO, CODIGO_ROTA_VISILOG)\n"
            "SELECT nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO'), CAST(:retorno AS bigint),\n"
            "       CAST(:empresa AS integer), V.PLACA, V.ORDEM, V.PEDIDO, CAST(NULLIF(V.ROTA, '') AS "
            "numeric)\n"
            "  FROM unnest(CAST(:pedidos AS bigint[]), CAST(:placas AS text[]), CAST(:ordens AS numeric[]),\n"
            "              CAST(:rotas_visilog AS text[]))\n"
            "       WITH ORDINALITY AS V(PEDIDO, PLACA, ORDEM, ROTA, N)\n"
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

// Romaneios, key lists, the stored inconsistencies of the rejected orders cleared
// (limpaInconsistenciaPedido), links, order rows and coordinates.
void gravaRotas(Database& db, const Montagem& m, const ParametrosImportacao& p, const Regras& regras,
    const Inicio& inicio)
{
    Batch escritas(db);
    insereRomaneios(escritas, m, p, regras, inicio);
    if (regras.chavesArquivo)
        pedidosDoUltimoRomaneio(escritas, m);
    if (regras.rejeicoesNaLista && !m.rejeitados.isEmpty())
        escritas.add(QStringLiteral("DELETE FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS\n"
                                    " WHERE SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))"),
            { { QStringLiteral("pedidos"), arrayLiteral(m.rejeitados) } });
    vinculaPedidos(escritas, m, p, regras, inicio);
    if (regras.pathFind && inicio.ctx.atualizaCoordenadas)
        atualizaCoordenadas(escritas, m);
    escritas.run();
}

// --- 4. The tolls of PathFind's routes ---

void lancaPedagios(Database& db, Montagem& m, const ParametrosImportacao& p, const Inicio& inicio)
{
    if (!inicio.pedagio)
        return;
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
    const QList<QStringList> mensagens = lancaDespesasPedagio(db, *inicio.pedagio, despesas);
    for (qsizetype i = 0; i < rotasComPedagio.size(); ++i)
        for (const QString& texto : mensagens.value(i)) {
            RotaMontada& r = *rotasComPedagio[i];
            r.doPedagio << Inconsistencia { .id = 0,
                .romaneio = r.romaneio,
                .pedido = 0,
                .descricao = texto,
                .empresa = p.empresa,
                .dataImportacao = inicio.ctx.agora,
                .placa = r.rota->placa };
            ++m.erros;
        }
}

// --- 5. The inconsistencies: keys drawn in the order they arose, key list 1 and, where
// the source keeps them, the table ---

QList<Inconsistencia> registraInconsistencias(Database& db, const Montagem& m, const Regras& regras)
{
    QList<Inconsistencia> todas;
    for (const RotaMontada& r : m.rotas) {
        todas << r.antesDoPedagio << r.doPedagio;
        if (regras.rejeicoesNaLista)
            todas << r.dasParadas;
    }
    QList<Inconsistencia> naoGuardadas; // Ravex's rejected orders: reported, never stored
    if (!regras.rejeicoesNaLista)
        for (const RotaMontada& r : m.rotas)
            naoGuardadas << r.dasParadas;
    if (todas.isEmpty())
        return naoGuardadas;

    Batch lote(db);
    // Their keys, in the order they arose, and key list 1 with them.
    const QString ids
        = QStringLiteral("SELECT nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON') AS ID\n"
                         "  FROM generate_series(1, CAST(:quantidade AS integer)) AS G(N) ORDER BY "
                         "G.N");
    if (regras.chaveInconsistencias)
        lote.add(QStringLiteral("WITH IDS AS (%1)\n"
                                "INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO) SELECT :chave, ID FROM IDS "
                                "RETURNING NUMERO")
                     .arg(ids),
            { { QStringLiteral("quantidade"), int(todas.size()) },
                { QStringLiteral("chave"), int(ChaveInconsistencias) } });
    else
        lote.add(ids, { { QStringLiteral("quantidade"), int(todas.size()) } });
    const Result sorteados = lote.run()[0];
    QList<qlonglong> numeros;
    for (int i = 0; i < sorteados.rowCount(); ++i)
        numeros << sorteados.value(i, 0).toLongLong();
    std::sort(numeros.begin(), numeros.end());
    for (qsizetype i = 0; i < todas.size(); ++i)
        todas[i].id = numeros.value(i);
    if (!regras.guardaNaTabela)
        return todas;

    // Stored as each arose: a later rejection of an order clears what an earlier one
    // stored (limpaInconsistenciaPedido), so only an order's last one stays.
    QHash<qlonglong, qsizetype> ultimaDoPedido;
    for (qsizetype i = 0; i < todas.size(); ++i)
        if (todas[i].pedido != 0)
            ultimaDoPedido.insert(todas[i].pedido, i);
    QList<qlonglong> chaves, romaneios, pedidos;
    QStringList descricoes, placas;
    QList<Inconsistencia> guardadas;
    for (qsizetype i = 0; i < todas.size(); ++i) {
        const Inconsistencia& inc = todas[i];
        if (inc.pedido != 0 && ultimaDoPedido.value(inc.pedido) != i)
            continue;
        chaves << inc.id;
        romaneios << inc.romaneio;
        pedidos << inc.pedido;
        descricoes << inc.descricao;
        placas << inc.placa;
        guardadas << inc;
    }
    db.exec(
        QStringLiteral(
            "INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS\n"
            "       (ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA,\n"
            "        CODIGO_EMPRESA, DATA_IMPORTACAO, PLACA)\n"
            "SELECT V.ID, V.ROMANEIO, V.PEDIDO, V.DESCRICAO, CAST(:empresa AS integer),\n"
            "       CAST(:data AS timestamp), NULLIF(V.PLACA, '')\n"
            "  FROM unnest(CAST(:ids AS bigint[]), CAST(:romaneios AS bigint[]), CAST(:pedidos AS "
            "bigint[]),\n"
            "              CAST(:descricoes AS text[]), CAST(:placas AS text[]))\n"
            "       AS V(ID, ROMANEIO, PEDIDO, DESCRICAO, PLACA)"),
        // One company and one date for all of them: the run's (tolls, dated otherwise, are
        // PathFind's, whose inconsistencies are never stored).
        { { QStringLiteral("empresa"), guardadas.first().empresa },
            { QStringLiteral("data"), guardadas.first().dataImportacao },
            { QStringLiteral("ids"), arrayLiteral(chaves) },
            { QStringLiteral("romaneios"), arrayLiteral(romaneios) },
            { QStringLiteral("pedidos"), arrayLiteral(pedidos) },
            { QStringLiteral("descricoes"), arrayLiteral(descricoes) },
            { QStringLiteral("placas"), arrayLiteral(placas) } });
    if (regras.listaPorPedido) {
        std::stable_sort(
            guardadas.begin(), guardadas.end(), [](const Inconsistencia& a, const Inconsistencia& b) {
                return a.pedido != b.pedido ? a.pedido < b.pedido : a.id < b.id;
            });
    }
    return guardadas + naoGuardadas;
}

// --- 6. The end of the run, by its commit policy ---

// Stores the file in the run's row and renumbers the orders of every romaneio of key
// list 2 (AjustaOrdemPedidos), in one round trip inside the run's transaction.
void guardaArquivoEAjusta(Database& db, qlonglong idRetorno, const QByteArray& arquivo)
{
    Batch lote(db);
    lote.add(QStringLiteral("UPDATE NORAX_VEN.RETORNO_ROTEIRIZADOR SET ARQUIVO = decode(:arquivo, 'base64')\n"
                            " WHERE ID_RETORNO_ROTEIRIZADOR = :id"),
        { { QStringLiteral("arquivo"), QString::fromLatin1(arquivo.toBase64()) },
            { QStringLiteral("id"), idRetorno } });
    lote.add(QStringLiteral("SELECT NORAX_VEN.PKG_ROMANEIO_AJUSTA_SEQUENCIA_PEDIDOS(C.NUMERO)\n"
                            "  FROM NORAX.CLAUSULA_IN C WHERE C.CHAVE = :chave ORDER BY C.NUMERO"),
        { { QStringLiteral("chave"), int(ChaveRomaneios) } });
    lote.run();
}

void concluiExecucao(Database& db, Transaction& transacao, const Montagem& m, const ParametrosImportacao& p,
    const Regras& regras, ResultadoImportacao& resultado)
{
    resultado.erros = m.erros;
    resultado.rejeicoes = m.rejeicoes;
    resultado.romaneios = int(std::count_if(
        m.rotas.cbegin(), m.rotas.cend(), [&](const RotaMontada& r) { return r.gravaRomaneio(regras); }));
    resultado.pedidosVinculados = int(m.vinculos.size());
    resultado.idRouteDivergente = regras.monitoramento && m.idRouteUltimo != m.idRouteLembrado;

    if (p.confirmacao == Confirmacao::TudoOuNada && m.erros > 0) {
        transacao.rollback(); // nothing when the caller's: the caller ends it
        resultado.resultado = resultado.idRouteDivergente ? -1 : 0;
        return;
    }
    // The run is whole or absent, also after a crash: the stored file and the adjusted
    // loading order go in its own transaction.
    if (regras.chavesArquivo)
        guardaArquivoEAjusta(db, resultado.idRetorno, p.arquivo);
    resultado.resultado = m.erros == 0 ? resultado.idRetorno : 0;
    if (p.transacaoDoChamador && !transacao.ownsTransaction())
        return; // the caller ends it
    if (p.ensaio) {
        transacao.rollback(); // everything a real run writes, and then nothing stays
    } else {
        transacao.commit(); // throws when the server undid the transaction instead
        resultado.gravado = true;
    }
}

void limpaChaves(Database& db, const Regras& regras)
{
    QList<int> chaves;
    if (regras.chaveInconsistencias)
        chaves << ChaveInconsistencias;
    if (regras.chavesArquivo)
        chaves << ChaveRomaneios;
    if (chaves.isEmpty())
        return;
    Batch limpa(db);
    for (int chave : chaves)
        limpa.add(QStringLiteral("DELETE FROM NORAX.CLAUSULA_IN WHERE CHAVE = :chave"),
            { { QStringLiteral("chave"), chave } });
    limpa.run();
}

// One run of the answer, in a transaction of its own (or the caller's).
ResultadoImportacao executaRetorno(
    Database& db, const RetornoLido& lido, const ParametrosImportacao& parametros)
{
    const Regras regras = regrasDe(lido.tipo);
    ResultadoImportacao resultado;
    resultado.ensaio = parametros.ensaio;
    // Key lists 1 and 2 are cleared before the transaction: they stay cleared whatever happens.
    limpaChaves(db, regras);
    // Rolls back what the run began or took over, however it leaves.
    Transaction transacao(
        db, parametros.transacaoDoChamador ? Transaction::Open::Join : Transaction::Open::TakeOver);
    Inicio inicio = leInicio(db, lido, parametros, regras);
    resultado.idRetorno = inicio.idRetorno;
    Montagem montagem = monta(lido, parametros, regras, inicio);
    gravaRotas(db, montagem, parametros, regras, inicio);
    lancaPedagios(db, montagem, parametros, inicio);
    resultado.inconsistencias = registraInconsistencias(db, montagem, regras);
    concluiExecucao(db, transacao, montagem, parametros, regras, resultado);
    return resultado;
}

} // namespace

ResultadoImportacao importaRetorno(
    Database& db, const RetornoLido& lido, const ParametrosImportacao& parametros)
{
    // A run the server undid for another session's sake (a deadlock, a serialization
    // failure) left nothing behind: it runs once more.
    int tentativas = 1;
    ResultadoImportacao r = retryOnConflict(
        db, [&] { return executaRetorno(db, lido, parametros); }, &tentativas);
    r.tentativas = tentativas;
    return r;
}

// --- the Ravex routes, one at a time ---

ImportacaoRotaRavex::ImportacaoRotaRavex(Database& db, qlonglong empresa)
    : db_(db)
    , empresa_(empresa)
{
}

qlonglong ImportacaoRotaRavex::veiculo(const QString& placa)
{
    const QString normalizada = normalizaPlaca(placa, TipoRetorno::Ravex);
    return veiculosDoResultado(
        db_.exec(sqlVeiculosPorPlaca(TipoRetorno::Ravex),
            { { QStringLiteral("placas"), arrayLiteral(QStringList { normalizada }) } }))
        .value(normalizada, 0);
}

void ImportacaoRotaRavex::registraVeiculoNaoCadastrado(qlonglong romaneio, const QString& placa)
{
    db_.exec(
        QStringLiteral(
            "INSERT INTO NORAX_VEN.RETORNO_ROTEIRIZADOR_INCONSIS\n"
            "       (ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA,\n"
            "        CODIGO_EMPRESA, DATA_IMPORTACAO, PLACA)\n"
            "VALUES (nextval('NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON'), :romaneio, 0, :descricao,\n"
            "        CAST(:empresa AS integer), LOCALTIMESTAMP(0), NULLIF(CAST(:placa AS varchar), ''))"),
        { { QStringLiteral("romaneio"), romaneio }, { QStringLiteral("descricao"), kVeiculoNaoCadastrado },
            { QStringLiteral("empresa"), empresa_ }, { QStringLiteral("placa"), placa } });
}

RotaGravada ImportacaoRotaRavex::importa(const RotaRetorno& rota)
{
    RetornoLido lido;
    lido.tipo = TipoRetorno::Ravex;
    lido.rotas << rota;
    const ResultadoImportacao r = importaRetorno(db_, lido,
        { .empresa = empresa_,
            .nomeArquivo = QString::fromUtf8(kArquivoRavex),
            .confirmacao = Confirmacao::PorPedido,
            .transacaoDoChamador = true });
    RotaGravada gravada;
    gravada.idRetorno = r.idRetorno;
    gravada.romaneio = rota.romaneio;
    gravada.paradas = r.rejeicoes;
    for (const Inconsistencia& i : r.inconsistencias)
        if (i.pedido != 0)
            rejeitados_ << i;
    rotas_ << gravada;
    return gravada;
}

} // namespace rot::retorno
