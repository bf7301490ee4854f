// The Ravex route return: the routes the planner made for a day, fetched from its API,
// read into the read form of every return and handed, route by route, to the import
// wing's checker and writer (console/ImportacaoRota.h): a return row and a manifest with
// the route's vehicle and its orders.
//
// The route fetch's pointer is its window: only the summary entry of a completed window
// moves it, so a window whose fetch or import failed is fetched again by the next run.
//
// Transactions: each route is one unit, whole or absent also after a crash: the lock that
// keeps a second run off the same route, the route's run, manifest and orders (each
// checked with its row locked, so two runs never link one order twice), and the log
// entries of its orders. A rejected order writes only its log entry and never undoes the
// route's rows or its other orders. A route whose manifest already exists (an earlier
// run, or a run at the same time) is not imported again. An abort rolls back the route
// it happened in; the routes before it stay.
#include "common/db/Database.h"
#include "console/ImportacaoRota.h"
#include "monitoring/ConsultasRetornoRavex.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/TextosMonitoramento.h"

#include <algorithm>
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

// An order number: a whole number, as a JSON number or as text ("301.0" is 301); 0 (no
// order) for anything else. Digits only: QString::toLongLong would read a sign and stop
// quietly at a NUL ("250321\u0000999" is no order 250321).
qlonglong numeroJson(const QJsonValue& v)
{
    const QString texto = textoJson(v).trimmed();
    const bool algarismos = !texto.isEmpty() && std::all_of(texto.cbegin(), texto.cend(), [](QChar c) {
        return c == u'.' || (c >= u'0' && c <= u'9');
    });
    const std::optional<Decimal> valor = algarismos ? Decimal::parse(QStringView(texto)) : std::nullopt;
    if (!valor || *valor != valor->arredondado(0))
        return 0;
    bool ok = false;
    const qlonglong n = valor->arredondado(0).toString().toLongLong(&ok);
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

// The engine's red line for an order the import left out.
QString linhaRecusa(retorno::MotivoRejeicao motivo)
{
    switch (motivo) {
    case retorno::MotivoRejeicao::NaoEhDaEmpresa:
        return QStringLiteral("Pedido não é da empresa corrente");
    case retorno::MotivoRejeicao::TemRomaneio:
        return QStringLiteral("Pedido já está vinculado a um romaneio");
    case retorno::MotivoRejeicao::Cancelado:
        break;
    }
    return QStringLiteral("Pedido cancelado");
}

} // namespace

bool MonitoramentoViagens::obterRotas(qlonglong AIdAPI, const QString& ARecurso)
{
    if (!importacaoRetorno)
        throw Error(QStringLiteral("A importação das rotas não está ligada ao motor de monitoramento."),
            QStringLiteral("retorno Ravex"));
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
    const RespostaApi resposta = chamada(AIdAPI, c);

    const QJsonArray rotas = campo(resposta.json, QStringLiteral("data")).toArray();
    // A route without orders is refused and the others go on; the window still completes:
    // nothing of the refused route is written that a later run could skip, so holding the
    // window back would fetch it, and stop at it, forever.
    bool semPedidos = false;
    if (rotas.isEmpty()) {
        exibirLog(QStringLiteral("Nenhuma Roteirização Disponível..."), CorLog::Destaque);
    } else {
        exibirLog(QStringLiteral("Rotas Localizadas"), CorLog::Preto);
        enum class Rota { JaImportada, Completa, Incompleta, SemPedidos };
        // One route in its unit; rolled back when anything aborts the run inside it.
        const auto importaRota = [&](const QJsonObject& rota, const QString& idRota) {
            Transaction unidade(db_);
            travaRota(db_, vCodigoEmpresa, idRota);
            if (rotaImportada(db_, vCodigoEmpresa, idRota)) {
                // Windows overlap, and a run stopped by a rejected order fetches its window again.
                unidade.commit();
                exibirLog(QStringLiteral("Roteirização id: %1 já importada.").arg(idRota), CorLog::Destaque);
                return Rota::JaImportada;
            }
            vSequencialRomaneio = double(Sequence(QStringLiteral("NORAX_VEN.SQ_ROMANEIO")));
            const QString placa = textoJson(
                campo(campo(rota, QStringLiteral("veiculo")).toObject(), QStringLiteral("Placa")));
            const std::optional<Decimal> metros
                = decimalJson(campo(rota, QStringLiteral("distanciaAjustadaemMetros")));
            try {
                localizarVeiculoPlaca(placa); // aborts the run when unknown
            } catch (const FalhaMonitoramento&) {
                unidade.commit(); // the inconsistency of the unknown vehicle stays
                throw;
            }
            vIdRota = idRota;
            const ItensRota itens = obterItensRota(AIdAPI, QStringLiteral("obterItensRota"), placa,
                metros.value_or(Decimal(0)) * Decimal::deTexto(QStringLiteral("0.001")));
            unidade.commit(); // the route's rows stay, whatever its orders did
            switch (itens) {
            case ItensRota::Completa:
                return Rota::Completa;
            case ItensRota::Incompleta:
                return Rota::Incompleta;
            case ItensRota::SemPedidos:
                break;
            }
            return Rota::SemPedidos;
        };
        for (const QJsonValue& valor : rotas) {
            const QJsonObject rota = valor.toObject();
            exibirLog(QStringLiteral("Iniciando Roteirização"), CorLog::Preto);
            const QString idRota = textoJson(campo(rota, QStringLiteral("id")));
            // A route the server undid for another session's sake (a deadlock, a
            // serialization failure) is imported once more.
            const Rota importada = retryOnConflict(db_, [&] { return importaRota(rota, idRota); });
            if (importada == Rota::JaImportada)
                continue;
            if (importada == Rota::Incompleta)
                return false;
            if (importada == Rota::SemPedidos) {
                semPedidos = true;
                continue;
            }
            exibirLog(QStringLiteral("Roteirização id: %1 concluída...").arg(vIdRota), CorLog::Verde);
        }
    }
    Transaction resumo(db_);
    gravarLogIntegracao(ARecurso, Inclusao, QStringLiteral("Rotas finalizada e Concluído"), resposta.texto,
        kCorpoVazio, resposta.valor(QStringLiteral("id")), resposta.status, AIdAPI);
    resumo.commit();
    return !semPedidos;
}

ItensRota MonitoramentoViagens::obterItensRota(
    qlonglong AIdAPI, const QString& ARecurso, const QString& APlaca, const Decimal& kmFinal)
{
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
    const RespostaApi resposta = chamada(AIdAPI, c); // a failure rolls the route back

    // The route in the read form: its plate on every stop, a missing loading order the
    // previous one again (0 first).
    retorno::RotaRetorno rota;
    rota.placa = APlaca;
    rota.codigo = vIdRota;
    rota.km = kmFinal;
    rota.pedagio = Decimal(0);
    rota.romaneio = qlonglong(vSequencialRomaneio);
    QStringList numeros; // as the answer wrote them (the key of a rejected order's entry)
    Decimal ordem(0);
    for (const QJsonValue& item : campo(resposta.json, QStringLiteral("data")).toArray()) {
        const QJsonObject pedidoJson = campo(item.toObject(), QStringLiteral("pedido")).toObject();
        if (const std::optional<Decimal> lida
            = decimalJson(campo(pedidoJson, QStringLiteral("ordemCarregamento"))))
            ordem = *lida;
        retorno::ParadaRetorno parada;
        parada.pedido = numeroJson(campo(pedidoJson, QStringLiteral("numero")));
        parada.ordemCarregamento = ordem;
        parada.placa = APlaca;
        rota.paradas << parada;
        numeros << textoJson(campo(pedidoJson, QStringLiteral("numero"))).trimmed();
    }
    // A manifest without orders is no load: nothing of the route is written.
    if (rota.paradas.isEmpty()) {
        exibirLog(QStringLiteral("Atenção! Rota %1 sem pedidos: romaneio não criado").arg(vIdRota),
            CorLog::Vermelho);
        gravarLogIntegracao(ARecurso, Inclusao, QStringLiteral("Atualização de Ítens Rotas Pendente"),
            resposta.texto, kCorpoVazio, vIdRota, 999, AIdAPI);
        return ItensRota::SemPedidos;
    }
    const retorno::RotaGravada gravada = importacaoRetorno->importa(rota);

    const QString chave = resposta.valor(QStringLiteral("id"));
    for (qsizetype i = 0; i < rota.paradas.size(); ++i) {
        vSequencialPedido = double(rota.paradas[i].pedido);
        // A rejected order is a failure to resolve, keyed by its number: the answer itself
        // came back fine, but the order did not go through.
        if (const std::optional<retorno::Rejeicao>& recusa = gravada.paradas.value(i)) {
            exibirLog(linhaRecusa(recusa->motivo), CorLog::Vermelho);
            gravarLogIntegracao(ARecurso, Inclusao, QStringLiteral("Atualização de Ítens Rotas Pendente"),
                resposta.texto, kCorpoVazio, numeros[i], 999, AIdAPI);
        } else {
            gravarLogIntegracao(ARecurso, Inclusao, QStringLiteral("Atualização de Ítens Rotas Concluído"),
                resposta.texto, kCorpoVazio, chave, resposta.status, AIdAPI);
        }
    }
    return gravada.completa() ? ItensRota::Completa : ItensRota::Incompleta;
}

qlonglong MonitoramentoViagens::localizarVeiculoPlaca(const QString& placa)
{
    if (!importacaoRetorno)
        throw Error(QStringLiteral("A importação das rotas não está ligada ao motor de monitoramento."),
            QStringLiteral("retorno Ravex"));
    if (const qlonglong codigo = importacaoRetorno->veiculo(placa); codigo != 0)
        return codigo;
    Transaction inconsistencia(db_); // the caller's, when it holds one
    importacaoRetorno->registraVeiculoNaoCadastrado(qlonglong(vSequencialRomaneio), placa);
    inconsistencia.commit();
    // A local failure: the button's failure row says so.
    falha(QStringLiteral("obterRotas"), QStringLiteral("Veículo não cadastrado"),
        QStringLiteral("Atenção! Veículo não cadastrado, verifique no console de integração"), {}, 999);
}

} // namespace rot::monitoring
