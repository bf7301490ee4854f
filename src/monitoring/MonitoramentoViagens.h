#pragma once
// The operations of the trip-monitoring services (Ravex, Trafegus, PathFind) over the
// engine (MotorMonitoramento), which holds the request shape, the authentication, the
// integration log and the progress log.
//
// Its caller gives it its inputs (company, order, manifest, vehicle, the calling context)
// through the public fields, then runs FormShow and one of the button handlers. The
// window TF_IntegracaoMonitoramentoViagens is its face; the batch tool drives it the
// same way with a terminal sink.
#include "common/db/Result.h"
#include "common/Decimal.h"
#include "common/Error.h"
#include "common/http/HttpRequest.h"
#include "common/JsonOrdenado.h"
#include "monitoring/ConsultasMonitoramento.h"
#include "monitoring/ConsultasRavex.h"
#include "monitoring/LogIntegracao.h"
#include "monitoring/MotorMonitoramento.h"
#include "monitoring/SaidaLog.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

namespace rot
{
class Database;
class Interacao;
namespace http
{
class HttpExchange;
}
namespace retorno
{
class ImportacaoRota;
}
} // namespace rot

namespace rot::monitoring
{

// What became of a route's orders: all imported, some rejected, or none to import (the
// route refused, nothing of it written).
enum class ItensRota { Completa, Incompleta, SemPedidos };

// The operations of the three services over the engine, driven by the fields below.
class MonitoramentoViagens : public MotorMonitoramento
{
public:
    MonitoramentoViagens(Database& db, SaidaLog& saida, Interacao& interacao,
        CredenciaisInstalacao credenciais = CredenciaisInstalacao::lidas());
    ~MonitoramentoViagens();
    MonitoramentoViagens(const MonitoramentoViagens&) = delete;
    MonitoramentoViagens& operator=(const MonitoramentoViagens&) = delete;

    // The state shared by all operations.
    qlonglong vCodigoEmpresa = 0;
    double vSequencialPedido = 0;
    double vSequencialNota = 0;
    double vSequencialItemNota = 0;
    qlonglong vCodigoVeiculo = 0; // the vehicle row the caller points at
    QString vIntegracao;
    QString vIdRota;
    QString vForm;
    bool vViagemFaturada = false;

    // Reads the company's parameters, chooses vIdApi and reads the manifest.
    void FormShow();
    const CabecalhoRomaneio& romaneio() const { return romaneio_; }
    // Reads the manifest again when FormShow read it (its status moves with the trips).
    void releRomaneio();

    bool ValidaParametrizacao(qlonglong AIdAPI, const QString& AIntegracao);

    // Entry points: each starts with the validation and the authentication its
    // operations need; they return an empty text.
    QString OperacaoEnvia(qlonglong AIdAPI, const QString& AIntegracao);
    QString OperacaoResolve(qlonglong AIdAPI, const QString& AIntegracao);
    QString OperacaoCancela(qlonglong AIdAPI, const QString& AIntegracao);
    QString OperacaoEnviaPedido(qlonglong AIdAPI, const QString& AIntegracao);
    QString OperacaoEnviaCarga(qlonglong AIdAPI, const QString& AIntegracao);
    QString OperacaoRoteirizadorRetorno(qlonglong AIdAPI, const QString& AIntegracao);

    // Ravex route return
    // The engine fetches the routes and reads each into the read form of every return
    // (console/RetornoLido.h); the import wing checks the orders and writes the rows,
    // through `importacaoRetorno`, which whoever composes the wings puts in (the import's
    // "Processar Retorno" through the console's hook, the batch tool). Each route is one
    // transaction: the lock that keeps a second run off the same route, its run, manifest
    // and orders, and the log entries of its orders; a rejected order writes only its log
    // entry, and never undoes the route's rows or its other orders.
    retorno::ImportacaoRota* importacaoRetorno = nullptr;
    // The routes of the window that starts at the resource's pointer (dataInicial) and
    // lasts a day, each turned into a return row and a manifest with the vehicle of its
    // plate and its orders; the summary log entry moves the pointer. False when a route
    // had an order rejected (no further route is fetched then, the window stays) or came
    // without orders (refused, the others imported, the window moved).
    bool obterRotas(qlonglong AIdAPI, const QString& ARecurso);
    // The orders of route vIdRota fetched and, with the route (its plate, its distance,
    // manifest vSequencialRomaneio), handed to the import, inside the route's
    // transaction; a red line and a log entry for each order rejected. A route without
    // orders is refused whole: a red line and a log entry, no manifest.
    ItensRota obterItensRota(
        qlonglong AIdAPI, const QString& ARecurso, const QString& APlaca, const Decimal& kmFinal);
    // The active vehicle of the plate ("-" read as a blank on both sides); without one the
    // inconsistency is written (committed, unless the caller's transaction holds it) and
    // the run aborts.
    qlonglong localizarVeiculoPlaca(const QString& placa);
    // The last return run fetched its routes and imported every order of them.
    bool vRetornoConcluido = false;

    // The buttons: set actionButton, run the entry point, turn a failure into its log row.
    // True when the entry point ended without an error.
    bool btn_EnviaClick();
    bool btnCorrigeClick();
    bool btnCancelaClick(); // asks "Atenção! Confirma o cancelamento?!" first
    bool btnEnviaCargaClick();
    bool btnEnviaPedidosClick();
    bool btnProcessaRetornoClick();

    // Ravex invoiced trip
    // The working queries of the trip (openQuerys "MonitoramentoRavex"): the manifest as
    // a trip, its deliveries, its invoices, and the items of the invoice at hand.
    Result Q_ViagemFaturada;
    Result Q_Entregas;
    Result Q_NotasFiscais;
    Result Q_ItensNotasFiscais;
    // The trip's operations on vSequencialRomaneio, vSequencialPedido, vSequencialNota and
    // vSequencialItemNota. The lookups return false only when their resource or login is
    // not set (vErro set, no abort); a refused send aborts after its red line.
    bool localizarViagemFaturadaIdentificador(qlonglong AIdAPI, const QString& ARecurso);
    bool enviarViagemFaturada(qlonglong AIdAPI, const QString& ARecurso);
    bool localizarEntrega(qlonglong AIdAPI, const QString& ARecurso);
    bool enviarEntrega(qlonglong AIdAPI, const QString& ARecurso);
    bool enviarNotasFiscais(qlonglong AIdAPI, const QString& ARecurso);
    bool enviarItensNotasFiscais(qlonglong AIdAPI, const QString& ARecurso);
    bool cancelarViagemFaturada(qlonglong AIdAPI, const QString& ARecurso);
    // The Ravex branches of OperacaoEnvia and OperacaoCancela.
    void enviaViagemRavex(qlonglong AIdAPI);
    void cancelaViagemRavex(qlonglong AIdAPI);

private:
    // The validation and the authentication every entry point starts with.
    bool prepara(qlonglong AIdAPI, const QString& AIntegracao);
    // A Ravex trip of a manifest without orders or invoices, a Trafegus trip without a
    // delivery place: true after the red line (vErro set), before any request.
    bool recusaViagemVazia(const QString& AIntegracao);
    // An order that is not to be sent (its company does not plan through Ravex 2.0;
    // cancelled, in a manifest or already sent; no item to send): the same.
    bool recusaPedido();

    CabecalhoRomaneio romaneio_;

public:
    // The working queries of a Ravex process reopened (layout X only): "MonitoramentoRavex"
    // reads the manifest vSequencialRomaneio as a trip, its deliveries and its invoices.
    void openQuerys(const QString& vProcesso);
    void abreConsultasViagemRavex();

private:
    // Orders and vehicles go to Ravex only: for another family, a red line and false.
    bool somenteRavex(const QString& AIntegracao);

    QString idEncontrado_; // the id the last Ravex trip or delivery lookup found (empty: none)
};

} // namespace rot::monitoring
