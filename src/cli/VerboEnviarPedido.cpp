// `enviar-pedido`: orders of a company whose planner is fed through the trip-monitoring
// engine (Ravex) sent as "Enviar" sends them from the window: the customer's type, the
// customer, the products, the order and its items, each only when not yet registered;
// the engine's lines are printed as it works.
#include "cli/ComumVerbos.h"
#include "cli/MonitoramentoCli.h"
#include "cli/Saida.h"
#include "cli/Verbos.h"

namespace rot::cli
{

Recusa confereEnviarPedido(const Opcoes& opcoes)
{
    return confereNumeros(opcoes, QStringLiteral("pedido"));
}

int verboEnviarPedido(const ContextoVerbo& c)
{
    MotorCli motor(c.db, c.empresa);
    if (motor.motor().layout() != u"X") {
        c.erros << "Erro: a empresa " << c.empresa
                << " não envia pedidos ao monitoramento de viagens (a integração da empresa não é Ravex).\n";
        return SaidaFalha;
    }
    QStringList falhas;
    for (qlonglong pedido : numerosDaOpcao(c.opcoes, QStringLiteral("pedido"))) {
        motor.motor().vSequencialPedido = double(pedido);
        if (!motor.executa(&monitoring::MonitoramentoViagens::btnEnviaPedidosClick))
            falhas << QString::number(pedido);
    }
    if (!falhas.isEmpty()) {
        c.erros << "Erro: pedido(s) não enviado(s): " << falhas.join(QStringLiteral(", ")) << ".\n";
        return SaidaFalha;
    }
    return SaidaOk;
}

} // namespace rot::cli
