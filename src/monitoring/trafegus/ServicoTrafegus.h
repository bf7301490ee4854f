#pragma once
// The Trafegus trip of a manifest (family "T"): its master data (vehicle, driver, driver's
// assistant, carrier) looked up by document or plate and created when Trafegus does not
// know them, the trip inserted (status 1), made effective (2) or cancelled (3).
//
// Every call goes through the engine; a refused step sets the engine's vErro and skips the
// steps after it, a failed exchange aborts after its red line.
#include "common/JsonOrdenado.h"
#include "monitoring/Chamada.h"

#include <functional>
#include <QDateTime>
#include <QString>

namespace rot::monitoring
{

class MotorMonitoramento;
struct CadastroTrafegus;

class ServicoTrafegus
{
public:
    // The trip of manifest `romaneio` of company `empresa`, on Trafegus API `api`.
    ServicoTrafegus(MotorMonitoramento& motor, qlonglong api, qlonglong empresa, qlonglong romaneio);

    // "Envia": vehicle, driver, assistant (when the manifest has one) and carrier, then
    // the trip inserted and made effective.
    void enviaViagem();
    // "Resolve": a trip inserted (status 1) made effective.
    void resolveViagem();
    // "Cancela": a trip inserted or effective (1 or 2) cancelled.
    void cancelaViagem();

    // The insert's body {"viagem": {...}}, forecasts counted from `agora`.
    JsonOrdenado corpoViagem(const QDateTime& agora) const;

private:
    // One record of master data: looked up, its code stored by `grava` when found, else
    // created with `corpo`.
    bool cadastro(const CadastroTrafegus& tipo, const QString& documento, const JsonOrdenado& corpo,
        const std::function<void(const QString&)>& grava);
    // A create (or the trip's insert): done when the answer holds `chaveCodigo`, whose
    // value `grava` stores. A refusal writes `prefixoRecusa` and the answer's error list
    // in red, sets vErro, logs it with status 999 and gives false.
    bool envia(Chamada c, const QString& chaveCodigo, const std::function<void(const QString&)>& grava,
        const QString& prefixoRecusa);
    bool veiculo();
    bool motorista();
    bool ajudante();
    bool transportador();
    bool inserirViagem();
    // The trip's new status: 1 made effective (status 2 here), 2 cancelled (status 3 here).
    void mudaStatus(const QString& recurso, int novoStatus);

    MotorMonitoramento& motor_;
    qlonglong api_;
    qlonglong empresa_;
    qlonglong romaneio_;
};

} // namespace rot::monitoring
