// The Ravex route return: the routes the planner made for a day, fetched from its API and
// turned, route by route, into a return row and a manifest with the route's vehicle and
// its orders.
//
// The route fetch's pointer is its window: only the summary entry of a completed window
// moves it, so a window whose fetch or import failed is fetched again by the next run.
//
// Transactions: each order is checked with its row locked and committed with its link
// (or, rejected, with its log entry alone), so two runs never link one order twice and a
// rejected order never undoes the route's manifest; each route ends committed. A route
// whose manifest already exists (an earlier run, or a run at the same time) is not
// imported again. An abort rolls back what the route had not committed yet.
#include "common/db/Database.h"
#include "monitoring/ConsultasRetornoRavex.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/TextosMonitoramento.h"

#include <exception>
#include <QJsonArray>
#include <QLocale>

namespace rot::monitoring
{

using namespace detalhe;

namespace
{

const QString kCorpoVazio = QStringLiteral("{}");
const QString kFimFalha = QStringLiteral(", verifique no console de integração");

// A key of an object found as getCamposJsonString finds keys: trimmed, in any case.
QJsonValue campo(const QJsonObject& objeto, const QString& nome)
{
    for (auto it = objeto.constBegin(); it != objeto.constEnd(); ++it)
        if (it.key().trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return it.value();
    return QJsonValue(QJsonValue::Undefined);
}

// A number with the digits it was written with (the shortest text that reads back the same).
QString textoNumeroJson(double valor)
{
    return QString::number(valor, 'f', QLocale::FloatingPointShortest);
}

QString textoJson(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return textoNumeroJson(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// A JSON number or numeric text as an exact decimal; nothing for anything else.
std::optional<Decimal> decimalJson(const QJsonValue& v)
{
    if (v.isDouble())
        return Decimal::parse(textoNumeroJson(v.toDouble()));
    if (v.isString())
        return Decimal::parse(v.toString().trimmed());
    return std::nullopt;
}

// An order number: a whole number, as a JSON number or text; 0 (no order) otherwise.
qlonglong numeroJson(const QJsonValue& v)
{
    bool ok = false;
    const qlonglong n = textoJson(v).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// The window's ends as the API reads them: UTC with milliseconds ("2026-03-10T11:00:00.000Z").
QString instanteIso(const QDateTime& instante)
{
    return instante.toUTC().toString(Qt::ISODateWithMs);
}

// Status 200, `success` true and `data` a list. `success` is read at the answer's top
// level: a search through the text would stop at an empty `data` written before it.
bool respostaComLista(const RespostaApi& r)
{
    return r.status == 200
        && textoJson(campo(r.json, QStringLiteral("success")))
               .compare(QLatin1String("true"), Qt::CaseInsensitive)
        == 0
        && campo(r.json, QStringLiteral("data")).isArray();
}

// Rolls back what an aborted step left open (a step that ends normally commits its work).
class DesfazSeAbortar
{
public:
    explicit DesfazSeAbortar(Database& db)
        : db_(db)
        , excecoes_(std::uncaught_exceptions())
    {
    }
    ~DesfazSeAbortar()
    {
        if (std::uncaught_exceptions() <= excecoes_ || !db_.inTransaction())
            return;
        try {
            db_.rollback();
        } catch (...) {
            // the connection is gone; the abort that got here is the one to report
        }
    }
    DesfazSeAbortar(const DesfazSeAbortar&) = delete;
    DesfazSeAbortar& operator=(const DesfazSeAbortar&) = delete;

private:
    Database& db_;
    int excecoes_;
};

void abreTransacao(Database& db)
{
    if (!db.inTransaction())
        db.begin();
}

void concluiTransacao(Database& db)
{
    if (db.inTransaction())
        db.commit();
}

} // namespace

bool MonitoramentoViagens::obterRotas(qlonglong AIdAPI, const QString& ARecurso)
{
    const DesfazSeAbortar desfaz(db_);
    exibirLog(QStringLiteral("Localizando Rotas"), CorLog::Preto);
    const RecursoIntegracao recurso = abreRecurso(AIdAPI, ARecurso, QStringLiteral("obterRotas"));

    // A day from the pointer (the last log entry of the resource); a resource never
    // logged starts at today's midnight.
    QDateTime inicio = QDateTime::fromString(recurso.dataInicial, QString::fromLatin1(kFormatoPonteiro));
    if (!inicio.isValid())
        inicio = agora().date().startOfDay();
    Chamada c;
    c.recurso = ARecurso;
    c.rotulo = QStringLiteral("obterRotas");
    c.metodo = "GET";
    c.consulta = { { QStringLiteral("pDataInicial"), instanteIso(inicio) },
        { QStringLiteral("pDataFinal"), instanteIso(inicio.addDays(1)) } };
    c.corpoVazioJson = true;
    c.registraLog = false; // the summary entry comes after the routes
    c.legendaFalha = QStringLiteral("Atualização de Rotas Pendente");
    c.textoFalha = QStringLiteral("Atenção! Falha na Atualização de Rotas - ");
    c.fimFalha = kFimFalha;
    c.sucesso = respostaComLista;
    abreTransacao(db_);
    const RespostaApi resposta = chamada(AIdAPI, c);

    const QJsonArray rotas = campo(resposta.json, QStringLiteral("data")).toArray();
    if (rotas.isEmpty()) {
        exibirLog(QStringLiteral("Nenhuma Roteirização Disponível..."), CorLog::Destaque);
    } else {
        exibirLog(QStringLiteral("Rotas Localizadas"), CorLog::Preto);
        const QString frete = fretePadrao(db_, vCodigoEmpresa);
        for (const QJsonValue& valor : rotas) {
            const QJsonObject rota = valor.toObject();
            exibirLog(QStringLiteral("Iniciando Roteirização"), CorLog::Preto);
            const QString idRota = textoJson(campo(rota, QStringLiteral("id")));
            abreTransacao(db_);
            travaRota(db_, vCodigoEmpresa, idRota);
            if (rotaImportada(db_, vCodigoEmpresa, idRota)) {
                // Windows overlap, and a run stopped by a rejected order fetches its window again.
                concluiTransacao(db_);
                exibirLog(QStringLiteral("Roteirização id: %1 já importada.").arg(idRota), CorLog::Destaque);
                continue;
            }
            vSequencialRomaneio = double(Sequence(QStringLiteral("NORAX_VEN.SQ_ROMANEIO")));
            const QString placa = textoJson(
                campo(campo(rota, QStringLiteral("veiculo")).toObject(), QStringLiteral("Placa")));
            const std::optional<Decimal> metros
                = decimalJson(campo(rota, QStringLiteral("distanciaAjustadaemMetros")));
            const qlonglong veiculo = localizarVeiculoPlaca(placa); // aborts the run when unknown
            vIdRota = idRota;
            const qlonglong idRetorno = Sequence(QStringLiteral("NORAX_VEN.SQ_RETORNO_ROTEIRIZADOR"));
            insereRetornoRavex(db_, idRetorno, vCodigoEmpresa);
            insereRomaneioRavex(db_,
                { .romaneio = qlonglong(vSequencialRomaneio),
                    .empresa = vCodigoEmpresa,
                    .idRetorno = idRetorno,
                    .idRota = vIdRota,
                    .frete = frete,
                    .kmFinal = metros.value_or(Decimal(0)) * Decimal::deTexto(QStringLiteral("0.001")),
                    .veiculo = veiculo });
            const bool completa
                = obterItensRota(AIdAPI, QStringLiteral("obterItensRota"), placa, double(idRetorno));
            concluiTransacao(db_); // the route's rows stay, whatever its orders did
            if (!completa)
                return false;
            exibirLog(QStringLiteral("Roteirização id: %1 concluída...").arg(vIdRota), CorLog::Verde);
        }
    }
    abreTransacao(db_);
    gravarLogIntegracao(ARecurso, Inclusao, QStringLiteral("Rotas finalizada e Concluído"), resposta.texto,
        kCorpoVazio, resposta.valor(QStringLiteral("id")), resposta.status, AIdAPI);
    concluiTransacao(db_);
    return true;
}

bool MonitoramentoViagens::obterItensRota(
    qlonglong AIdAPI, const QString& ARecurso, const QString& APlaca, double idRetornoRoterizador)
{
    const DesfazSeAbortar desfaz(db_);
    exibirLog(QStringLiteral("Localizando Ítens Rotas..."), CorLog::Preto);
    abreRecurso(AIdAPI, ARecurso, QStringLiteral("obterItensRotas"));
    Chamada c;
    c.recurso = ARecurso;
    c.rotulo = QStringLiteral("obterRotas");
    c.metodo = "GET";
    c.substituicoes.insert(QStringLiteral(":id_rota"), vIdRota);
    c.corpoVazioJson = true;
    c.registraLog = false; // one entry per order
    c.legendaFalha = QStringLiteral("Atualização de Ítens Rotas Pendente");
    c.textoFalha = QStringLiteral("Atenção! Falha na Atualização de Ítens Rotas - ");
    c.fimFalha = kFimFalha;
    c.sucesso = respostaComLista;
    abreTransacao(db_);
    const RespostaApi resposta = chamada(AIdAPI, c); // a failure rolls the route back

    const QString chave = resposta.valor(QStringLiteral("id"));
    const qlonglong romaneio = qlonglong(vSequencialRomaneio);
    bool todos = true;
    Decimal ordem(0); // a missing loading order repeats the previous one
    for (const QJsonValue& item : campo(resposta.json, QStringLiteral("data")).toArray()) {
        const QJsonObject pedidoJson = campo(item.toObject(), QStringLiteral("pedido")).toObject();
        const qlonglong pedido = numeroJson(campo(pedidoJson, QStringLiteral("numero")));
        if (const std::optional<Decimal> lida
            = decimalJson(campo(pedidoJson, QStringLiteral("ordemCarregamento"))))
            ordem = *lida;
        vSequencialPedido = double(pedido);
        abreTransacao(db_);
        travaPedido(db_, vCodigoEmpresa, pedido);
        const bool rejeitado = validarPedidoEmpresa(vCodigoEmpresa, pedido)
            || validarPedidoRomaneio(vCodigoEmpresa, pedido)
            || validarPedidoCancelado(vCodigoEmpresa, pedido);
        if (rejeitado) {
            todos = false;
        } else {
            vinculaPedidoRavex(db_,
                { .idRetorno = qlonglong(idRetornoRoterizador),
                    .empresa = vCodigoEmpresa,
                    .placa = APlaca,
                    .ordemCarregamento = ordem,
                    .pedido = pedido,
                    .romaneio = romaneio });
        }
        // A rejected order is a failure to resolve, keyed by its number: the answer itself
        // came back fine, but the order did not go through.
        if (rejeitado)
            gravarLogIntegracao(ARecurso, Inclusao, QStringLiteral("Atualização de Ítens Rotas Pendente"),
                resposta.texto, kCorpoVazio, textoJson(campo(pedidoJson, QStringLiteral("numero"))).trimmed(),
                999, AIdAPI);
        else
            gravarLogIntegracao(ARecurso, Inclusao, QStringLiteral("Atualização de Ítens Rotas Concluído"),
                resposta.texto, kCorpoVazio, chave, resposta.status, AIdAPI);
        db_.commit();
    }
    return todos;
}

qlonglong MonitoramentoViagens::localizarVeiculoPlaca(const QString& placa)
{
    const QVariant codigo = veiculoPorPlaca(db_, placa);
    if (!codigo.isNull())
        return codigo.toLongLong();
    insereVeiculoNaoCadastrado(db_, qlonglong(vSequencialRomaneio), vCodigoEmpresa, placa);
    concluiTransacao(db_);
    // A local failure: the button's failure row says so.
    falha(QStringLiteral("obterRotas"), QStringLiteral("Veículo não cadastrado"),
        QStringLiteral("Atenção! Veículo não cadastrado, verifique no console de integração"), {}, 999);
}

bool MonitoramentoViagens::validarPedidoEmpresa(qlonglong empresa, qlonglong pedido)
{
    if (pedidoDaEmpresa(db_, empresa, pedido))
        return false;
    exibirLog(QStringLiteral("Pedido não é da empresa corrente"), CorLog::Vermelho);
    return true;
}

bool MonitoramentoViagens::validarPedidoRomaneio(qlonglong empresa, qlonglong pedido)
{
    if (!pedidoEmRomaneio(db_, empresa, pedido))
        return false;
    exibirLog(QStringLiteral("Pedido já está vinculado a um romaneio"), CorLog::Vermelho);
    return true;
}

bool MonitoramentoViagens::validarPedidoCancelado(qlonglong empresa, qlonglong pedido)
{
    if (!pedidoCancelado(db_, empresa, pedido))
        return false;
    exibirLog(QStringLiteral("Pedido cancelado"), CorLog::Vermelho);
    return true;
}

} // namespace rot::monitoring
