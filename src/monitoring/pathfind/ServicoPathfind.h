#pragma once
// The PathFind trip of a manifest (family "P"): the loading of its orders confirmed
// (status 1), the trip's release requested (2), checked until PathFind has released it
// (3), and the release reverted (back to 0). Every call is made on the manifest's route
// (":idRoute" in the resource's address) through the engine; a failed exchange aborts
// after its red line.
#include <QString>

namespace rot::monitoring
{

class MotorMonitoramento;

class ServicoPathfind
{
public:
    // The trip of manifest `romaneio` of company `empresa`, on PathFind API `api`.
    ServicoPathfind(MotorMonitoramento& motor, qlonglong api, qlonglong empresa, qlonglong romaneio);

    // "Envia": the loading confirmed, then the release requested.
    void enviaViagem();
    // "Resolve": a confirmed loading (1) has its release requested; a requested release
    // (2) is checked.
    void resolveViagem();
    // "Cancela": the release reverted.
    void cancelaViagem();

private:
    void confirmarCarregamento();
    void liberarViagem(const QString& recurso);
    void consultarLiberacaoViagem();
    void reverterLiberacaoViagem();

    MotorMonitoramento& motor_;
    qlonglong api_;
    qlonglong empresa_;
    qlonglong romaneio_;
};

} // namespace rot::monitoring
