#pragma once
// The Ravex master data and orders of a company (family "X"): a sales order sent with
// what it refers to (its customer's type, the customer, its products), then its items,
// each only when Ravex has not given it an id yet; and a vehicle of the fleet sent with
// its type, unless its owner is a carrier Ravex knows. Every id Ravex gives is stored on
// its row; a refused send aborts after its red line.
#include "monitoring/ConsultasRavex.h"

#include <optional>
#include <QList>
#include <QString>
#include <QVariant>

namespace rot::monitoring
{

class MotorMonitoramento;

class ServicoRavex
{
public:
    // The sends of company `empresa` on Ravex API `api`.
    ServicoRavex(MotorMonitoramento& motor, qlonglong api, qlonglong empresa);

    // "Envia Pedidos": the order and what it refers to; the order then counts as sent
    // (PEDIDO_INTEGRACAO "E").
    void enviaPedido(qlonglong pedido);
    // "Envia Carga": one vehicle of the fleet (CODIGO_EQUIPAMENTO).
    void enviaVeiculo(qlonglong veiculo);

private:
    // The order, its customer and the customer's type, read again before each step.
    void lePedido(qlonglong pedido);
    bool enviarGrupoReferencia(qlonglong tipoCliente);
    bool enviarPontoReferencia(qlonglong cliente);
    bool enviarProduto(const ItemPedidoRavex& item);
    bool enviarPedido(qlonglong pedido);
    bool enviarItemPedido(const ItemPedidoRavex& item);
    void leVeiculo(qlonglong veiculo);
    void enviarTipoVeiculo();
    // The vehicle owner as a Ravex carrier: found or not; sets existeTransportadora_.
    void localizarTransportadora();
    void enviarVeiculo();

    MotorMonitoramento& motor_;
    qlonglong api_;
    qlonglong empresa_;
    std::optional<PedidoRavex> pedido_;
    std::optional<ClienteRavex> cliente_;
    std::optional<VeiculoRavex> veiculo_;
    bool existeTransportadora_ = false;
};

} // namespace rot::monitoring
