// `enviar-pedido`: orders of a company whose planner is fed through the trip-monitoring
// engine (Ravex) sent as "Enviar" sends them from the window: the customer's type, the
// customer, the products, the order and its items, each only when not yet registered;
// the engine's lines are printed as it works.
#include "cli/ComumVerbos.h"
#include "cli/ConexaoCli.h"
#include "cli/MonitoramentoCli.h"
#include "cli/Opcoes.h"
#include "cli/Verbos.h"

#include <QTextStream>

namespace rot::cli
{

int verboEnviarPedido(const QStringList& argumentos)
{
    QTextStream err(stderr);
    Opcoes opcoes(argumentos.value(0),
        QStringLiteral("Envia pedidos da empresa ao monitoramento de viagens (Ravex), como \"Enviar\" na "
                       "janela: cadastros que faltam, o pedido e seus itens."),
        { opcaoEmpresa(),
            { .nome = "pedido",
                .valor = "P,P,...",
                .descricao = "Números (SEQUENCIAL_PEDIDO) dos pedidos.",
                .obrigatoria = true },
            opcaoDsn() });
    if (const std::optional<int> saida = leArgumentos(opcoes, argumentos))
        return *saida;
    bool ok = false;
    const qlonglong empresa = opcoes.valor("empresa").toLongLong(&ok);
    if (!ok || empresa <= 0)
        return recusaArgumentos(argumentos.value(0),
            QStringLiteral("--empresa deve ser um código de empresa: %1").arg(opcoes.valor("empresa")));
    QString erro;
    const QList<qlonglong> pedidos = numerosDaOpcao(QStringLiteral("pedido"), opcoes.valor("pedido"), erro);
    if (pedidos.isEmpty())
        return recusaArgumentos(argumentos.value(0), erro);

    const std::unique_ptr<Database> db = abreConexao(opcoes.valor("dsn"), empresa);
    MotorCli motor(*db, empresa);
    if (motor.motor().layout() != u"X") {
        err << "Erro: a empresa " << empresa
            << " não envia pedidos ao monitoramento de viagens (a integração da empresa não é Ravex).\n";
        return SaidaFalha;
    }
    QStringList falhas;
    for (qlonglong pedido : pedidos) {
        motor.motor().vSequencialPedido = double(pedido);
        if (!motor.executa(&monitoring::MonitoramentoViagens::btnEnviaPedidosClick))
            falhas << QString::number(pedido);
    }
    if (!falhas.isEmpty()) {
        err << "Erro: pedido(s) não enviado(s): " << falhas.join(QStringLiteral(", ")) << ".\n";
        return SaidaFalha;
    }
    return SaidaOk;
}

} // namespace rot::cli
