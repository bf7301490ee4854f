#include "monitoring/ui/OperacoesMonitoramento.h"

#include "console/ListasCargaInicial.h"
#include "console/ui/GradeConsole.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "monitoring/ui/TF_IntegracaoMonitoramentoViagens.h"

#include <memory>
#include <QGroupBox>

namespace rot::ui
{

namespace
{

using Janela = TF_IntegracaoPedidosRoteirizacao;

// The engine's window for the console's company, its header and buttons hidden, shown
// (which reads the company's parameters), ready for the caller's operations.
std::unique_ptr<TF_IntegracaoMonitoramentoViagens> janelaMotor(Janela& j)
{
    auto motor = std::make_unique<TF_IntegracaoMonitoramentoViagens>(j.database(), &j, &j.interacao());
    motor->motor().vCodigoEmpresa = j.empresaSelecionada();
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
            [j, exibe](qlonglong pedido) {
                {
                    const auto motor = janelaMotor(*j);
                    motor->motor().vSequencialPedido = double(pedido);
                    motor->btnEnviaPedidosClick();
                    exibeLog(*motor, exibe);
                }
                j->Localiza();
            },
        .enviaVeiculos =
            [j, exibe](const LinhasGrade& veiculos) {
                {
                    const auto motor = janelaMotor(*j);
                    for (int i = 0; i < veiculos.quantidade; ++i) {
                        motor->motor().vCodigoVeiculo
                            = veiculos.valor(i, QStringLiteral("CODIGO")).toLongLong();
                        motor->btnEnviaCargaClick();
                    }
                    exibeLog(*motor, exibe);
                }
                // Reopened: the ids written show, and every tick is cleared.
                j->gradeVeiculos->carrega(abreVeiculos(j->database()));
            },
        .processaRetorno =
            [j, exibe](qlonglong empresa) {
                {
                    const auto motor = janelaMotor(*j);
                    motor->motor().vCodigoEmpresa = empresa;
                    motor->btnProcessaRetornoClick();
                    j->reabreRoteirizados(); // the imported runs, this one's included
                    exibeLog(*motor, exibe);
                }
                j->Localiza();
            },
    });
}

} // namespace rot::ui
