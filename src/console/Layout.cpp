#include "console/Layout.h"

namespace rot
{

QString tituloPadraoConsole()
{
    return QStringLiteral("Integração Roteirização");
}
QString legendaGerar()
{
    return QStringLiteral("&Gerar");
}
QString legendaEnviar()
{
    return QStringLiteral("Enviar");
}
QString legendaGerarCarga()
{
    return QStringLiteral("Gerar Carga");
}

Layout Layout::deValor(const QVariant& valor)
{
    if (valor.isNull())
        return Layout(0);
    bool ok = false;
    const int codigo = valor.toInt(&ok);
    return Layout(ok ? codigo : 0);
}

namespace
{
using EP = ExportacaoPedidos;
using IR = ImportacaoRetorno;
using CI = CargaInicial;

// One row per planner. Sent orders go out again in the first family even for Roadnet;
// routes that came from the monitoring API cannot be undone.
const Roteirizador tabela[] = {
    { .codigo = 0 },
    { .codigo = Layout::Generico,
        .titulo = "Integração Pedidos Roteirizador",
        .exportacaoPendentes = EP::ArquivosRoteirizador,
        .exportacaoEnviados = EP::ArquivosRoteirizador },
    { .codigo = Layout::Visilog,
        .titulo = "Integração Pedidos - Visilog",
        .exibeProcessarRetorno = true,
        .exibeRoteirizados = true,
        .exportacaoPendentes = EP::PlanilhasVisilog,
        .exportacaoEnviados = EP::PlanilhasVisilog,
        .importacaoRetorno = IR::ServicoVisilog },
    { .codigo = Layout::PathFind,
        .titulo = "Integração Pedidos Pathfind",
        .exibeProcessarRetorno = true,
        .exibeRoteirizados = true,
        .exibeCargaInicial = true,
        .importacaoRetorno = IR::ArquivoPathFind },
    { .codigo = Layout::Ravex,
        .titulo = "Integração Pedidos Ravex 2.0",
        .exibeProcessarRetorno = true,
        .exibeRoteirizados = true,
        .exibeCargaInicial = true,
        .somenteVeiculos = true,
        .exibeIdRavex = true,
        .legendaEnviar = true,
        .importacaoRetorno = IR::MonitoramentoRavex,
        .cargaVeiculos = CI::EnvioMonitoramento,
        .permiteDesfazerRota = false },
    { .codigo = Layout::Roadnet,
        .titulo = "Integração Pedidos Roadnet",
        .exibeProcessarRetorno = true,
        .exibeRoteirizados = true,
        .exibeCargaInicial = true,
        .abreCargaInicial = true,
        .abasAoEntrarCargaInicial
        = AbasCargaInicial { .produtos = true, .veiculos = false, .clientes = true },
        .exportacaoPendentes = EP::RemessaRoadnet,
        .importacaoRetorno = IR::ArquivoRoadnet,
        .cargaProdutos = CI::RemessaRoadnet,
        .cargaClientes = CI::RemessaRoadnet },
};
} // namespace

const Roteirizador& roteirizador(int codigo)
{
    for (const Roteirizador& r : tabela)
        if (r.codigo == codigo)
            return r;
    return tabela[0];
}

QString Layout::titulo() const
{
    return linha_->titulo ? QString::fromUtf8(linha_->titulo) : tituloPadraoConsole();
}

AjustesExibicao Layout::ajustesExibicao() const
{
    return { .titulo = titulo(),
        .somenteVeiculos = linha_->somenteVeiculos,
        .exibeIdRavex = linha_->exibeIdRavex,
        .legendaEnviar = linha_->legendaEnviar,
        .exibeCargaInicial = linha_->abreCargaInicial };
}

AcaoGerar acaoGerar(const QString& legendaBotao, AbaPedidos aba)
{
    if (legendaBotao == legendaEnviar())
        return AcaoGerar::EnviaPedidoMonitoramento;
    switch (aba) {
    case AbaPedidos::Pendentes:
        return AcaoGerar::ExportaPendentes;
    case AbaPedidos::Enviados:
        return AcaoGerar::ExportaEnviados;
    default:
        return AcaoGerar::Nenhuma;
    }
}

} // namespace rot
