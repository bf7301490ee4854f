// The Ravex invoiced trip of a manifest: the trip, one delivery per order, the invoices of
// each delivery and their items, each registered once and its id stored back, so that a
// repeated send skips what Ravex already has; and the trip's cancellation.
#include "monitoring/MonitoramentoViagens.h"

#include "common/db/Database.h"
#include "common/FormatoRegional.h"
#include "common/TextoValor.h"
#include "monitoring/ChamadaRavex.h"
#include "monitoring/ConsultasViagemRavex.h"
#include "monitoring/TextosMonitoramento.h"

namespace rot::monitoring
{

using namespace detalhe;

namespace
{

// Each name becomes both the recurso and the rotulo of a call, so it serves to open the resource
// and also to label its failures.
const QString kLocalizarViagem = QStringLiteral("localizarViagemFaturadaIdentificador");
const QString kEnviarViagem = QStringLiteral("enviarViagemFaturada");
const QString kLocalizarEntrega = QStringLiteral("localizarEntrega");
const QString kEnviarEntregas = QStringLiteral("enviarEntregas");
const QString kEnviarNotas = QStringLiteral("enviarNotasFiscais");
const QString kEnviarItensNotas = QStringLiteral("enviarItensNotasFiscais");
const QString kCancelarViagem = QStringLiteral("cancelarViagemFaturada");

// Texts and ids of a trip's bodies, and their numbers: every trip body has weights that
// Ravex reads with ".", so all its numbers go with "." (one separator per body).
QString campo(const QVariant& v)
{
    return campoRegional(v);
}

QString ponto(const QVariant& v)
{
    return numeroPonto(v);
}

bool vazio(const QVariant& v)
{
    // Blank text counts as missing, so an id column holding only spaces is treated like a NULL one
    // and its record is sent.
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A UTC timestamp with milliseconds (2026-03-10T13:45:00.000Z) of a local date and time.
QString instanteUtc(const QDateTime& local)
{
    // The conversion comes first because the final Z declares the text to be UTC; T and Z stand in
    // quotes to be written as they are. At three hours behind UTC, 10:45 local becomes
    // 13:45:00.000Z.
    return local.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

// The row of `r` whose `coluna` holds `chave`, -1 when none does.
int linhaDe(const Result& r, const char* coluna, qlonglong chave)
{
    for (int i = 0; i < r.rowCount(); ++i)
        if (r.value(i, QString::fromLatin1(coluna)).toLongLong() == chave)
            return i;
    return -1;
}

// A Ravex send: success is status 200 with success "true" and the new id in "data" (an
// accepted send without an id would leave nothing to skip it by next time).
Chamada envioRavex(const QString& recurso, const QString& legenda, const QString& textoSucesso,
    const QString& textoFalha, const QString& chave)
{
    // The caller still has to add the address substitutions, the body and aoSucesso; metodo and
    // tipo stay at the defaults of Chamada. The caption goes into two texts: "Entrega" gives
    // "Envio de Entrega Concluído" and "Envio de Entrega Pendente".
    Chamada c;
    c.recurso = recurso;
    c.rotulo = recurso;
    c.legendaSucesso = QStringLiteral("Envio de %1 Concluído").arg(legenda);
    c.legendaFalha = QStringLiteral("Envio de %1 Pendente").arg(legenda);
    c.textoSucesso = textoSucesso;
    c.textoFalha = textoFalha;
    c.chave = chave;
    c.sucesso = sucessoComIdRavex;
    return c;
}

} // namespace

// Fills the three results that the send methods search for their rows. The sends write new ids to
// the database and not into these results, so they have to be read again before a later step can
// use such an id.
void MonitoramentoViagens::abreConsultasViagemRavex()
{
    const qlonglong romaneio = qlonglong(vSequencialRomaneio);
    Q_ViagemFaturada = viagemFaturadaRavex(db_, vCodigoEmpresa, romaneio);
    Q_Entregas = entregasRavex(db_, vCodigoEmpresa, romaneio);
    Q_NotasFiscais = notasFiscaisRavex(db_, vCodigoEmpresa, romaneio);
}

// A lookup: found (status 200, success "true") is a green line, any other 2xx or a 404 a
// note; any other status fails the send (it does not say whether the record exists, and
// creating it again would duplicate it); a missing resource or login stops the send,
// through vErro.
static bool consultaRavex(MonitoramentoViagens& m, qlonglong AIdAPI, Chamada c, const QString& encontrado,
    const QString& naoEncontrado, QString& idEncontrado)
{
    // The trip lookup and the delivery lookups share this one member. Without the clearing, the id
    // found for one delivery would be stored for the next one that is not found.
    idEncontrado.clear();
    try {
        // Opened apart from the call so that only this failure turns into vErro and false. A
        // failure raised by chamada further down is not caught and goes on to the caller.
        m.abreRecurso(AIdAPI, c.recurso, c.rotulo);
    } catch (const FalhaMonitoramento&) {
        m.vErro = true;
        return false;
    }
    bool achou = false;
    c.metodo = "GET";
    c.tipo = Consulta;
    c.sucesso = &RespostaApi::consultaDecidida;
    // Also runs for an answer that means "not found", which is why it tests sucessoRavex again;
    // the id is filled only for a record that was found.
    c.aoSucesso = [&](const RespostaApi& r) {
        achou = r.sucessoRavex();
        if (achou)
            idEncontrado = r.valor(QStringLiteral("id"));
    };
    m.chamada(AIdAPI, c);
    m.exibirLog(achou ? encontrado : naoEncontrado, achou ? CorLog::Verde : CorLog::Destaque);
    // True means that the question was answered, not that the record exists. Callers tell the two
    // apart by whether idEncontrado_ is empty.
    return true;
}

// The identifier goes in as a suffix of the address and not as a substitution. Row 0 is read
// without a test, so Q_ViagemFaturada must hold a row; enviaViagemRavex fails on an empty result
// before it comes here.
bool MonitoramentoViagens::localizarViagemFaturadaIdentificador(qlonglong AIdAPI, const QString& ARecurso)
{
    const QString identificador = campo(Q_ViagemFaturada.value(0, "IDENTIFICADOR"));
    // The method, the type and both callbacks are not set here, because consultaRavex sets them on
    // its own copy of the call.
    Chamada c;
    c.recurso = ARecurso;
    c.rotulo = ARecurso;
    c.sufixo = identificador;
    c.legendaSucesso = QStringLiteral("Consulta de Viagem Faturada");
    c.legendaFalha = QStringLiteral("Consulta de Viagem Faturada Pendente");
    c.textoFalha = QStringLiteral("Atenção! Falha na Consulta de Viagem Faturada - ");
    c.chave = identificador;
    return consultaRavex(*this, AIdAPI, c, QStringLiteral("Viagem Faturada encontrada"),
        QStringLiteral("Viagem Faturada não encontrada"), idEncontrado_);
}

// Expects the trip in row 0 of Q_ViagemFaturada, and should run only after a lookup found nothing,
// since each accepted send registers a trip. The only return value is true; failures come out as
// exceptions.
bool MonitoramentoViagens::enviarViagemFaturada(qlonglong AIdAPI, const QString& ARecurso)
{
    const Result& v = Q_ViagemFaturada;
    const auto f = [&](const char* coluna) { return v.value(0, QString::fromLatin1(coluna)); };
    const QString identificador = campo(f("IDENTIFICADOR"));
    // One reading of the clock serves both estimates, so a trip sent at 10:45 is estimated to
    // start then and to end at 10:45 on the next day.
    const QDateTime inicio = agora();
    Chamada c = envioRavex(ARecurso, QStringLiteral("Viagem Faturada"),
        QStringLiteral("Viagem Faturada enviada com sucesso"),
        QStringLiteral("Atenção! Falha no Envio de Viagem Faturada - "), identificador);
    c.progresso = QStringLiteral("Enviando Viagem Faturada");
    // Texts with no value here, such as produto and observacoes, go as empty strings, whereas the
    // delivery and invoice bodies send null for the fields they leave open.
    c.corpo = JsonOrdenado::objeto({
        { "identificador", identificador },
        { "estimativaInicio", instanteUtc(inicio) },
        { "estimativaFim", instanteUtc(inicio.addDays(1)) },
        { "temperaturaMinima", ponto(f("TEMPERATURAMINIMA")) },
        { "temperaturaMaxima", ponto(f("TEMPERATURAMAXIMA")) },
        { "produto", QString() },
        { "observacoes", QString() },
        { "tipo", campo(f("TIPO")) },
        { "pesoBrutoTotal", ponto(f("PESOBRUTOTOTAL")) },
        { "pesoLiquidoTotal", ponto(f("PESOLIQUIDOTOTAL")) },
        { "valor", ponto(f("VALOR")) },
        { "numeroOrdemCarregamento", QString() },
        { "kmEstimado", ponto(f("KMESTIMADO")) },
        { "quantidadeCaixas", ponto(f("QUANTIDADECAIXAS")) },
        { "possuiOrdemEspecial", false },
        { "divisaoEmpresarial", campo(f("DIVISAOEMPRESARIAL")) },
        { "computarIndicador", true },
        { "origemId", campo(f("ORIGEMID")) },
        { "destinoId", campo(f("DESTINOID")) },
        { "tabelaFreteId", campo(f("TABELAFRETEID")) },
        { "motoristaId", campo(f("MOTORISTAID")) },
        { "embarcadorId", campo(f("ID_EMBARCADOR_RAVEX")) },
        { "unidadeId", campo(f("UNIDADEID")) },
        { "cooperativaId", campo(f("COOPERATIVAID")) },
        { "transportadoraId", campo(f("TRANSPORTADORAID")) },
        { "veiculoId", campo(f("VEICULOID")) },
        { "viagemPlanejadaId", campo(f("VIAGEMPLANEJADAID")) },
        { "projetoId", campo(f("PROJETOID")) },
    });
    // The stored id makes the next send skip this trip. Q_ViagemFaturada still holds the old value
    // after this, so it has to be read again before a delivery takes the trip id from it.
    c.aoSucesso = [this](const RespostaApi& r) {
        gravaIdViagemFaturada(db_, qlonglong(vSequencialRomaneio), r.valor(QStringLiteral("data")));
        vViagemFaturada = true;
    };
    chamada(AIdAPI, c);
    return true;
}

// Looks for the delivery by trip id and reference point, not by order number. The caller must have
// set vSequencialPedido, and Q_ViagemFaturada must already show the id of the trip.
bool MonitoramentoViagens::localizarEntrega(qlonglong AIdAPI, const QString& ARecurso)
{
    // The row is searched by order number, so Q_Entregas has to contain the current order; linhaDe
    // gives -1 otherwise.
    const int i = linhaDe(Q_Entregas, "SEQUENCIAL_PEDIDO", qlonglong(vSequencialPedido));
    Chamada c;
    c.recurso = ARecurso;
    c.rotulo = ARecurso;
    c.substituicoes.insert(
        QStringLiteral(":id_viagem_monitoramento"), campo(Q_ViagemFaturada.value(0, "ID_MONITORAMENTO")));
    c.substituicoes.insert(
        QStringLiteral(":id_integracao_ravex_pedido"), campo(Q_Entregas.value(i, "PONTOREFERENCIAID")));
    c.legendaSucesso = QStringLiteral("Consulta de Entrega");
    c.legendaFalha = QStringLiteral("Consulta de Entrega Pendente");
    c.textoFalha = QStringLiteral("Atenção! Falha na Consulta de Entrega - ");
    c.chave = textoNumero(vSequencialPedido);
    return consultaRavex(*this, AIdAPI, c, QStringLiteral("Entrega encontrada"),
        QStringLiteral("Entrega não encontrada"), idEncontrado_);
}

// Registers the delivery of vSequencialPedido under the trip id found in Q_ViagemFaturada. It does
// not check for an earlier registration itself: the caller runs localizarEntrega first.
bool MonitoramentoViagens::enviarEntrega(qlonglong AIdAPI, const QString& ARecurso)
{
    const qlonglong pedido = qlonglong(vSequencialPedido);
    const int i = linhaDe(Q_Entregas, "SEQUENCIAL_PEDIDO", pedido);
    const auto f = [&](const char* coluna) { return Q_Entregas.value(i, QString::fromLatin1(coluna)); };
    Chamada c = envioRavex(ARecurso, QStringLiteral("Entrega"), QStringLiteral("Entrega enviada com sucesso"),
        QStringLiteral("Atenção! Falha no Envio de Entrega - "), textoNumero(vSequencialPedido));
    c.substituicoes.insert(
        QStringLiteral(":id_viagem_monitoramento"), campo(Q_ViagemFaturada.value(0, "ID_MONITORAMENTO")));
    // The pontoReferenciaId sent here comes from the same column that localizarEntrega puts in its
    // address. The two must stay equal, or a later lookup would not find the delivery that was
    // sent.
    c.corpo = JsonOrdenado::objeto({
        { "sequencia", campo(f("SEQUENCIA")) },
        { "quantidadeEstimadaNotasFiscais", ponto(f("QUANTIDADEESTIMADANOTASFISCAIS")) },
        { "latitude", ponto(f("LATITUDE")) },
        { "longitude", ponto(f("LONGITUDE")) },
        { "dataEstimadaInicioEntrega", nullptr },
        { "dataEstimadaFimEntrega", nullptr },
        { "pesoBruto", ponto(f("PESOBRUTO")) },
        { "pesoLiquido", ponto(f("PESOLIQUIDO")) },
        { "cubagem", 0 },
        { "tipoCliente", campo(f("TIPOCLIENTE")) },
        { "cidade", campo(f("CIDADE")) },
        { "bairro", campo(f("BAIRRO")) },
        { "pontoReferenciaId", campo(f("PONTOREFERENCIAID")) },
        { "agendamentoDataHora", nullptr },
    });
    // The order number is captured by value, so the id is stored for the order this call began
    // with, whatever vSequencialPedido holds by then.
    c.aoSucesso = [this, pedido](const RespostaApi& r) {
        gravaIdEntregaRavex(db_, pedido, r.valor(QStringLiteral("data")));
    };
    chamada(AIdAPI, c);
    return true;
}

// Sends the invoice first and its items afterwards, because the address of an item contains the id
// Ravex gave to the invoice. A false from an item send is passed on; a refused call comes out as
// an exception.
bool MonitoramentoViagens::enviarNotasFiscais(qlonglong AIdAPI, const QString& ARecurso)
{
    const qlonglong nota = qlonglong(vSequencialNota);
    const int i = linhaDe(Q_NotasFiscais, "ID_NOTA_FISCAL", nota);
    const auto f = [&](const char* coluna) { return Q_NotasFiscais.value(i, QString::fromLatin1(coluna)); };
    Chamada c = envioRavex(ARecurso, QStringLiteral("Nota Fiscal"),
        QStringLiteral("Nota Fiscal enviada com sucesso"),
        QStringLiteral("Atenção! Falha no Envio de Nota Fiscal - "), campo(f("NUMERO")));
    // An invoice belongs to a delivery: without its id the address would be wrong.
    if (vazio(f("ID_ENTREGA_MONITORAMENTO")))
        falha(ARecurso, c.legendaFalha,
            c.textoFalha
                + QStringLiteral("a entrega do pedido %1 não está integrada com Ravex")
                      .arg(campo(f("NUMEROPEDIDO"))),
            {}, 999);
    // Both ids are columns of the invoice row, so Q_NotasFiscais must have been read after the
    // trip and the deliveries had their ids stored.
    c.substituicoes.insert(QStringLiteral(":id_viagem_monitoramento"), campo(f("ID_VIAGEM_MONITORAMENTO")));
    c.substituicoes.insert(QStringLiteral(":id_entrega_monitoramento"), campo(f("ID_ENTREGA_MONITORAMENTO")));
    // The freight document's keys, when the invoice has one, stand after "ordemEspecial".
    JsonOrdenado corpo = JsonOrdenado::objeto({
        { "sequencia", campo(f("SEQUENCIA")) },
        { "numero", campo(f("NUMERO")) },
        { "serie", campo(f("SERIE")) },
        { "tipoOperacao", campo(f("TIPOOCORRENCIA")) },
        { "estimativaInicio", nullptr },
        { "estimativaFim", nullptr },
        { "pesoBruto", ponto(f("PESO_BRUTO")) },
        { "pesoLiquido", ponto(f("PESO_LIQUIDO")) },
        { "cubagem", 0 },
        { "valor", ponto(f("VALOR")) },
        { "quantidadeCaixas", ponto(f("QUANTIDADECAIXAS")) },
        { "observacoes", nullptr },
        { "numeroOrdem", nullptr },
        { "ordemEspecial", false },
    });
    // NUMEROCTE alone decides for all three keys, and the test is for NULL, not for blank text.
    // The keys are added in order, so an invoice without a freight document goes from
    // "ordemEspecial" straight to "remetenteId".
    if (!f("NUMEROCTE").isNull()) {
        corpo.insere(QStringLiteral("numeroCte"), campo(f("NUMEROCTE")));
        corpo.insere(QStringLiteral("dataEmissaoCte"), instanteUtc(f("DATAEMISSAOCTE").toDateTime()));
        corpo.insere(QStringLiteral("valorCte"), ponto(f("VALORCTE")));
    }
    corpo.insere(QStringLiteral("remetenteId"), campo(f("REMETENTEID")));
    corpo.insere(QStringLiteral("quantidadeEstimadaItens"), ponto(f("QUANTIDADEESTIMADAITENS")));
    corpo.insere(QStringLiteral("gerenteId"), 0);
    corpo.insere(QStringLiteral("supervisorId"), 0);
    corpo.insere(QStringLiteral("vendedorId"), 0);
    corpo.insere(QStringLiteral("numeroPedido"), campo(f("NUMEROPEDIDO")));
    c.corpo = corpo;
    // The invoice id is captured by value for the same reason as the order number in
    // enviarEntrega: the member it came from is shared with the loop that calls this method.
    c.aoSucesso = [this, nota](const RespostaApi& r) {
        gravaIdNotaFiscalRavex(db_, nota, r.valor(QStringLiteral("data")));
    };
    chamada(AIdAPI, c);

    exibirLog(QStringLiteral("Enviando Itens da Nota Fiscal"), CorLog::Preto);
    // The id just stored is in the database but not in the rows read before. The item send takes
    // ID_MONITORAMENTO_NOTA from Q_NotasFiscais, so the queries are reopened before the first
    // item.
    openQuerys(QStringLiteral("MonitoramentoRavex"));
    Q_ItensNotasFiscais = itensNotaFiscalRavex(db_, nota);
    // The loop walks this local result, while the item send searches the member by item id; both
    // have to hold the items of the same invoice.
    const Result itens = Q_ItensNotasFiscais;
    for (int j = 0; j < itens.rowCount(); ++j) {
        // An item with a stored id is skipped, so a repeated send continues where the last one
        // stopped: with stored ids 31, NULL and NULL, the second and third items are sent.
        if (!vazio(itens.value(j, "ID_INTEGRACAO_MONITORAMENTO")))
            continue;
        // The item send takes its item from this member and not from a parameter, so it has to be
        // set before the call.
        vSequencialItemNota = itens.value(j, "ID_ITEM_NOTA").toDouble();
        exibirLog(QStringLiteral("Item Nota Fiscal: ") + textoNumero(vSequencialItemNota), CorLog::Preto);
        if (!enviarItensNotasFiscais(AIdAPI, kEnviarItensNotas))
            return false;
    }
    return true;
}

// Sends one item per call. The invoice row gives the three ids of the address and the item row
// gives the body, so vSequencialNota and vSequencialItemNota must be set and both results loaded.
// It serves new invoices through enviarNotasFiscais and registered ones through enviaViagemRavex.
bool MonitoramentoViagens::enviarItensNotasFiscais(qlonglong AIdAPI, const QString& ARecurso)
{
    const qlonglong item = qlonglong(vSequencialItemNota);
    const int n = linhaDe(Q_NotasFiscais, "ID_NOTA_FISCAL", qlonglong(vSequencialNota));
    const int i = linhaDe(Q_ItensNotasFiscais, "ID_ITEM_NOTA", item);
    const auto nota
        = [&](const char* coluna) { return Q_NotasFiscais.value(n, QString::fromLatin1(coluna)); };
    const auto f
        = [&](const char* coluna) { return Q_ItensNotasFiscais.value(i, QString::fromLatin1(coluna)); };
    Chamada c = envioRavex(ARecurso, QStringLiteral("Itens da Nota Fiscal"),
        QStringLiteral("Itens da Nota Fiscal enviado com sucesso..."),
        QStringLiteral("Atenção! Falha no Envio de Itens da Nota Fiscal - "),
        textoNumero(vSequencialItemNota));
    c.substituicoes.insert(
        QStringLiteral(":id_viagem_monitoramento"), campo(nota("ID_VIAGEM_MONITORAMENTO")));
    c.substituicoes.insert(
        QStringLiteral(":id_entrega_monitoramento"), campo(nota("ID_ENTREGA_MONITORAMENTO")));
    c.substituicoes.insert(
        QStringLiteral(":id_integracao_monitoramento_nota"), campo(nota("ID_MONITORAMENTO_NOTA")));
    c.corpo = JsonOrdenado::objeto({
        { "sequencia", campo(f("SEQUENCIA")) },
        { "referenciaItem", campo(f("REFERENCIAITEM")) },
        { "descricaoItem", campo(f("DESCRICAOITEM")) },
        { "unidade", campo(f("UNIDADE")) },
        { "valorUnitario", ponto(f("VALORUNITARIO")) },
        { "quantidade", ponto(f("QUANTIDADE")) },
        { "pesoBruto", ponto(f("PESOBRUTO")) },
        { "pesoLiquido", ponto(f("PESOLIQUIDO")) },
        { "prioridade", campo(f("PRIORIDADE")) },
        { "validoAte", nullptr },
        { "dataFabricacao", nullptr },
        { "produtoId", campo(f("PRODUTOID")) },
    });
    // Fills the column that both item loops test before sending, which keeps the item from being
    // registered twice.
    c.aoSucesso = [this, item](const RespostaApi& r) {
        gravaIdItemNotaRavex(db_, item, r.valor(QStringLiteral("data")));
    };
    chamada(AIdAPI, c);
    return true;
}

// The stored ids are cleared from the success callback, so a refused cancellation keeps them and
// can be tried again. False means that there was no registered trip; no request is made in that
// case.
bool MonitoramentoViagens::cancelarViagemFaturada(qlonglong AIdAPI, const QString& ARecurso)
{
    const qlonglong romaneio = qlonglong(vSequencialRomaneio);
    // Read from the database and not from Q_ViagemFaturada, because cancelaViagemRavex opens no
    // queries before calling this.
    const QVariant id = idViagemFaturadaRavex(db_, vCodigoEmpresa, romaneio);
    Chamada c;
    c.recurso = ARecurso;
    c.rotulo = ARecurso;
    c.progresso = QStringLiteral("Cancelando Viagem Faturada");
    c.metodo = "PUT";
    c.tipo = Exclusao;
    c.legendaSucesso = QStringLiteral("Cancelamento de Viagem Faturada Concluído");
    c.legendaFalha = QStringLiteral("Cancelamento de Viagem Faturada Pendente");
    c.textoSucesso = QStringLiteral("Viagem Faturada cancelada com sucesso");
    c.textoFalha = QStringLiteral("Atenção! Falha no Cancelamento da Viagem Faturada - ");
    c.chave = textoNumero(vSequencialRomaneio);
    // A manifest never registered has nothing to cancel at Ravex.
    if (id.isNull()) {
        exibirLog(c.progresso, CorLog::Preto);
        exibirLog(QStringLiteral("Viagem Faturada não está integrada com Ravex"), CorLog::Destaque);
        return false;
    }
    c.substituicoes.insert(QStringLiteral(":id_viagem_monitoramento"), id.toString());
    c.corpo = JsonOrdenado::objeto({ { "motivoId", 20020 } });
    // The sends also require an id in the answer; a cancellation creates no record, so success
    // alone is enough.
    c.sucesso = [](const RespostaApi& r) { return r.sucessoRavex(); };
    c.aoSucesso = [this, romaneio](const RespostaApi&) { limpaIdsViagemFaturada(db_, romaneio); };
    chamada(AIdAPI, c);
    return true;
}

// Works from the top down, trip, deliveries, invoices and items, because the address of each level
// needs the id of the level above. The queries are reopened between levels to pick up ids just
// stored. The vSequencial members tell each step which record to work on, and vErro ends the send
// between levels.
void MonitoramentoViagens::enviaViagemRavex(qlonglong AIdAPI)
{
    const qlonglong romaneio = qlonglong(vSequencialRomaneio);
    // An empty result means the manifest may not be sent. The failure raised for it has to leave
    // the method, since row 0 is read right after.
    Q_ViagemFaturada = viagemFaturadaRavex(db_, vCodigoEmpresa, romaneio);
    if (Q_ViagemFaturada.empty())
        falha(kEnviarViagem, QStringLiteral("Envio de Viagem Faturada Pendente"),
            QStringLiteral("Atenção! Romaneio %1 não encontrado, cancelado, de transbordo ou com nota fiscal "
                           "devolvida: viagem não enviada")
                .arg(romaneio),
            {}, 999);
    // False comes only from a resource that could not be opened; a trip that was not found still
    // gives true, with idEncontrado_ empty.
    if (!localizarViagemFaturadaIdentificador(AIdAPI, kLocalizarViagem))
        return;
    // A trip Ravex has though its id is not stored here (a send whose answer was lost) gets
    // its id stored instead of a second trip.
    const bool guardada = Q_ViagemFaturada.value(0, "ID_MONITORAMENTO").toString() != u"0";
    if (!guardada && !idEncontrado_.isEmpty())
        gravaIdViagemFaturada(db_, romaneio, idEncontrado_);
    if (!guardada && idEncontrado_.isEmpty())
        enviarViagemFaturada(AIdAPI, kEnviarViagem);
    else
        exibirLog(QStringLiteral("Viagem já está integrado com Ravex"), CorLog::Destaque);
    if (vErro)
        return;

    // Reopened so that the trip id written above reaches Q_ViagemFaturada, where the delivery
    // lookup and the delivery send read it for their addresses.
    openQuerys(QStringLiteral("MonitoramentoRavex"));
    const Result entregas = Q_Entregas;
    for (int i = 0; i < entregas.rowCount(); ++i) {
        // Set before the lookup because localizarEntrega and enviarEntrega both find their row
        // through this member.
        vSequencialPedido = entregas.value(i, "SEQUENCIAL_PEDIDO").toDouble();
        const QString pedido = textoNumero(vSequencialPedido);
        exibirLog(QStringLiteral("Localizando Entrega: ") + pedido, CorLog::Preto);
        // A false here comes with vErro set, so leaving the loop also ends the send at the test
        // that follows it.
        if (!localizarEntrega(AIdAPI, kLocalizarEntrega))
            break;
        exibirLog(QStringLiteral("Enviando Entrega"), CorLog::Preto);
        // Found at Ravex but not stored here: its id is stored, the delivery not sent again.
        const bool guardada = !vazio(entregas.value(i, "ID_ENTREGA_MONITORAMENTO"));
        if (!guardada && !idEncontrado_.isEmpty())
            gravaIdEntregaRavex(db_, qlonglong(vSequencialPedido), idEncontrado_);
        if (guardada || !idEncontrado_.isEmpty() || vErro) {
            exibirLog(vSequencialPedido == 0
                    ? QStringLiteral("Entrega já está integrado com Ravex")
                    : QStringLiteral("Entrega do pedido: %1 já está integrado com Ravex").arg(pedido),
                CorLog::Destaque);
            continue;
        }
        exibirLog(QStringLiteral("Entrega do pedido: ") + pedido, CorLog::Preto);
        if (!enviarEntrega(AIdAPI, kEnviarEntregas))
            break;
    }
    if (vErro)
        return;

    // The invoice rows carry the ids of their trip and delivery, and enviarNotasFiscais refuses an
    // invoice whose delivery id is blank. The ids stored in the loop above must therefore be read
    // before any invoice goes out.
    openQuerys(QStringLiteral("MonitoramentoRavex"));
    exibirLog(QStringLiteral("Enviando Notas Fiscais"), CorLog::Preto);
    // Sending an invoice reopens the queries: walk the rows read here.
    const Result notas = Q_NotasFiscais;
    for (int i = 0; i < notas.rowCount(); ++i) {
        const QString documento = QStringLiteral("Nota Fiscal Documento: %1 Série: %2")
                                      .arg(campo(notas.value(i, "NUMERO")), campo(notas.value(i, "SERIE")));
        vSequencialNota = notas.value(i, "ID_NOTA_FISCAL").toDouble();
        // An invoice without an id goes out whole, items included, through enviarNotasFiscais. A
        // registered one only has its items checked: if item 1 has an id and item 2 has none, only
        // item 2 is sent.
        if (vazio(notas.value(i, "ID_MONITORAMENTO_NOTA"))) {
            exibirLog(documento, CorLog::Preto);
            if (!enviarNotasFiscais(AIdAPI, kEnviarNotas))
                break;
            continue;
        }
        exibirLog(documento + QStringLiteral(" já está integrado com Ravex"), CorLog::Destaque);
        // On this path enviarNotasFiscais does not run, so the items are loaded here;
        // enviarItensNotasFiscais searches this member for its row.
        Q_ItensNotasFiscais = itensNotaFiscalRavex(db_, qlonglong(vSequencialNota));
        exibirLog(QStringLiteral("Verificando Itens Pendentes de Nota Fiscal Integrada"), CorLog::Preto);
        const Result itens = Q_ItensNotasFiscais;
        for (int j = 0; j < itens.rowCount(); ++j) {
            const QString item = campo(itens.value(j, "ID_ITEM_NOTA"));
            if (!vazio(itens.value(j, "ID_INTEGRACAO_MONITORAMENTO"))) {
                exibirLog(QStringLiteral("Item Nota Fiscal: %1 já está integrado com Ravex").arg(item),
                    CorLog::Destaque);
                continue;
            }
            // Together with vSequencialNota, set at the top of the outer loop, this names the pair
            // of rows that the item send looks up.
            vSequencialItemNota = itens.value(j, "ID_ITEM_NOTA").toDouble();
            exibirLog(QStringLiteral("Item Nota Fiscal: ") + item, CorLog::Preto);
            if (!enviarItensNotasFiscais(AIdAPI, kEnviarItensNotas))
                return;
        }
    }
    exibirLog(QStringLiteral("Notas Fiscal Concluída"), CorLog::Verde);
}

// The returned value is not used: false only means that no trip was registered, which has already
// been logged, and a failed call comes out as an exception.
void MonitoramentoViagens::cancelaViagemRavex(qlonglong AIdAPI)
{
    cancelarViagemFaturada(AIdAPI, kCancelarViagem);
}

} // namespace rot::monitoring
