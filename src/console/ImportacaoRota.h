#pragma once
// A route that a wing fetched itself, handed to the import wing's checker and writer.
// The trip-monitoring engine asks Ravex for the routes of a day, route by route; the
// import wing alone checks orders and writes a run's rows (import/GravacaoRetorno.h).
// The wings stand side by side, so the engine reaches the import through this interface,
// which whoever composes them puts in: the import's "Processar Retorno" through the
// console's monitoring hook, the batch tool directly.
#include "console/RetornoLido.h"

#include <algorithm>
#include <optional>
#include <QList>
#include <QString>

namespace rot::retorno
{

// Why an order stays out of its route's romaneio: the checks every order goes through,
// in their order (import/ChecagemPedidos.h).
enum class MotivoRejeicao {
    NaoEhDaEmpresa, // no order of this number for the company (or no order at all)
    TemRomaneio, // in a romaneio that exists
    Cancelado, // cancelled or rejected (SITUACAO C or R)
};

struct Rejeicao {
    MotivoRejeicao motivo = MotivoRejeicao::NaoEhDaEmpresa;
    QString texto; // the inconsistency's message ("O pedido não é da empresa selecionada.")
};

// What the import made of one route.
struct RotaGravada {
    qlonglong idRetorno = 0; // the route's run (RETORNO_ROTEIRIZADOR)
    qlonglong romaneio = 0;
    QList<std::optional<Rejeicao>> paradas; // one per stop, in order: none when linked
    bool completa() const
    {
        return std::none_of(paradas.cbegin(), paradas.cend(), [](const auto& r) { return r.has_value(); });
    }
};

class ImportacaoRota
{
public:
    virtual ~ImportacaoRota() = default;

    // The active vehicle of the plate, compared as the source compares plates; 0 when
    // there is none. Reads only.
    virtual qlonglong veiculo(const QString& placa) = 0;
    // The route's "Veículo não cadastrado." (the romaneio number drawn for it, order 0,
    // its plate), written in the caller's transaction.
    virtual void registraVeiculoNaoCadastrado(qlonglong romaneio, const QString& placa) = 0;
    // The route as one run, inside the caller's transaction, whose end the caller decides
    // (its own records of the route belong with it): the run's row, the romaneio with the
    // route's vehicle (rota.romaneio when drawn already), and each stop's order locked,
    // then read and checked; accepted, it is linked; rejected, nothing is written for it.
    // Throws rot::Error when a statement fails (the caller's transaction is then failed).
    virtual RotaGravada importa(const RotaRetorno& rota) = 0;
};

} // namespace rot::retorno
