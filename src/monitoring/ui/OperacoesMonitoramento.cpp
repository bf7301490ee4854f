#include "monitoring/ui/OperacoesMonitoramento.h"

#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "monitoring/ui/TF_IntegracaoMonitoramentoViagens.h"

#include <memory>
#include <QGroupBox>

namespace rot::ui
{

namespace
{

using Janela = TF_IntegracaoPedidosRoteirizacao;

// The engine's window for the context's company, its header and buttons hidden, shown
// (which reads the company's parameters), ready for the caller's operations.
std::unique_ptr<TF_IntegracaoMonitoramentoViagens> janelaMotor(Janela& j, const ContextoOperacao& c)
{
    auto motor = std::make_unique<TF_IntegracaoMonitoramentoViagens>(j.database(), &j, &j.interacao());
    motor->motor().vCodigoEmpresa = c.empresa;
    motor->pnlRomaneio->hide();
    motor->pnlOperacoes->hide();
    motor->show();
    return motor;
}

// Hidden, then shown modally for the user to read; released by the caller's pointer.
void exibeLog(TF_IntegracaoMonitoramentoViagens& motor, const ExibicaoMonitoramento& exibe)
{
    motor.hide();
    if (exibe)
        exibe(motor);
    else
        motor.exec();
}

} // namespace

void ligaMonitoramento(Janela& janela, ExibicaoMonitoramento exibe)
{
    Janela* j = &janela;
    janela.defineMonitoramento({
        .enviaPedido =
            [j, exibe](const ContextoOperacao& c, qlonglong pedido) {
                const auto motor = janelaMotor(*j, c);
                motor->motor().vSequencialPedido = double(pedido);
                motor->btnEnviaPedidosClick();
                exibeLog(*motor, exibe);
            },
        .enviaVeiculos =
            [j, exibe](const ContextoOperacao& c) {
                const auto motor = janelaMotor(*j, c);
                for (int i = 0; i < c.linhas.quantidade; ++i) {
                    motor->motor().vCodigoVeiculo = c.linhas.valor(i, QStringLiteral("CODIGO")).toLongLong();
                    motor->btnEnviaCargaClick();
                }
                exibeLog(*motor, exibe);
            },
        .processaRetorno =
            [j, exibe](const ContextoOperacao& c, retorno::ImportacaoRota& importacao) {
                const auto motor = janelaMotor(*j, c);
                motor->motor().importacaoRetorno = &importacao; // the import wing's checker and writer
                motor->btnProcessaRetornoClick();
                exibeLog(*motor, exibe);
            },
    });
}

} // namespace rot::ui
