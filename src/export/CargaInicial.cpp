#include "export/CargaInicial.h"

#include "common/db/Database.h"
#include "common/Interacao.h"
#include "common/PainelProgresso.h"
#include "console/ListasChaves.h"
#include "export/ConsultasRemessa.h"

namespace rot
{

ResultadoRemessa cargaProdutos(
    Database& db, Interacao& ui, const ParametrosCarga& p, const LinhasGrade& marcadas)
{
    const PainelProgresso painel(ui);
    if (!ui.confirma(QStringLiteral("Deseja gerar a carga inicial dos produtos selecionados?")))
        return {};
    if (GravaProdutosSelecionados(db, marcadas) < 1)
        ui.recusa(QStringLiteral("É necessário selecionar ao menos um registro. Por favor verifique."));
    if (p.layout.cargaProdutos() == CargaInicial::RemessaRoadnet)
        return GeraRemessaProdutoRoadnet(db, ui, p.pasta, p.empresa, true, qryCargaInicialProduto());
    return GeraRemessaProduto(db, ui, p.pasta, p.empresa, true, qryCargaInicialProduto());
}

ResultadoRemessa cargaVeiculos(
    Database& db, Interacao& ui, const ParametrosCarga& p, const LinhasGrade& marcadas)
{
    const PainelProgresso painel(ui);
    if (!ui.confirma(QStringLiteral("Deseja gerar a carga inicial dos veículos selecionados?")))
        return {};
    if (GravaVeiculosSelecionados(db, marcadas) < 1)
        ui.recusa(QStringLiteral("É necessário selecionar ao menos um veículo. Por favor verifique."));
    if (p.layout.cargaVeiculos() == CargaInicial::EnvioMonitoramento) {
        // Vehicles of this planner go through the trip-monitoring engine, one by one.
        if (!p.envioMonitoramento) {
            ui.informa(QStringLiteral("Operação ainda não disponível nesta versão."));
            return {};
        }
        p.envioMonitoramento(marcadas);
        return {};
    }
    return GeraRemessaVeiculo(db, ui, p.pasta);
}

ResultadoRemessa cargaClientes(
    Database& db, Interacao& ui, const ParametrosCarga& p, const QDate& dataInicial, const QDate& dataFinal)
{
    const PainelProgresso painel(ui);
    const Consulta consulta = qryCargaClientes(dataInicial, dataFinal);
    if (p.layout.cargaClientes() == CargaInicial::RemessaRoadnet)
        return GeraRemessaClienteRoadnet(db, ui, p.pasta, p.empresa, consulta);
    return GeraRemessaCliente(db, ui, p.pasta, p.empresa, consulta);
}

} // namespace rot
