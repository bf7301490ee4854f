#include "console/Layout.h"

namespace rot {

QString tituloPadraoConsole() { return QStringLiteral("Integração Roteirização"); }
QString legendaGerar() { return QStringLiteral("&Gerar"); }
QString legendaEnviar() { return QStringLiteral("Enviar"); }
QString legendaGerarCarga() { return QStringLiteral("Gerar Carga"); }

Layout Layout::deValor(const QVariant& valor)
{
    if (valor.isNull())
        return Layout(0);
    bool ok = false;
    const int codigo = valor.toInt(&ok);
    return Layout(ok ? codigo : 0);
}

QString Layout::titulo() const
{
    switch (codigo_) {
    case Generico:
        return QStringLiteral("Integração Pedidos Roteirizador");
    case Visilog:
        return QStringLiteral("Integração Pedidos - Visilog");
    case PathFind:
        return QStringLiteral("Integração Pedidos Pathfind");
    case Ravex:
        return QStringLiteral("Integração Pedidos Ravex 2.0");
    case Roadnet:
        return QStringLiteral("Integração Pedidos Roadnet");
    default:
        return tituloPadraoConsole();
    }
}

AjustesExibicao Layout::ajustesExibicao() const
{
    AjustesExibicao a;
    a.titulo = titulo();
    a.somenteVeiculos = codigo_ == Ravex;
    a.exibeIdRavex = codigo_ == Ravex;
    a.legendaEnviar = codigo_ == Ravex;
    a.exibeCargaInicial = codigo_ == Roadnet;
    return a;
}

bool Layout::exibeProcessarRetorno() const { return codigo_ >= Visilog && codigo_ <= Roadnet; }
bool Layout::exibeRoteirizados() const { return codigo_ >= Visilog && codigo_ <= Roadnet; }
bool Layout::exibeCargaInicial() const { return codigo_ >= PathFind && codigo_ <= Roadnet; }

AbasCargaInicial Layout::abasAoEntrarCargaInicial() const
{
    if (codigo_ == Roadnet)
        return { .produtos = true, .veiculos = false, .clientes = true };
    return {};
}

ExportacaoPedidos Layout::exportacaoPendentes() const
{
    switch (codigo_) {
    case Generico:
        return ExportacaoPedidos::ArquivosRoteirizador;
    case Visilog:
        return ExportacaoPedidos::PlanilhasVisilog;
    case Roadnet:
        return ExportacaoPedidos::RemessaRoadnet;
    default:
        return ExportacaoPedidos::RemessaPadrao;
    }
}

ExportacaoPedidos Layout::exportacaoEnviados() const
{
    // Sent orders go out again in the first family even for Roadnet.
    switch (codigo_) {
    case Generico:
        return ExportacaoPedidos::ArquivosRoteirizador;
    case Visilog:
        return ExportacaoPedidos::PlanilhasVisilog;
    default:
        return ExportacaoPedidos::RemessaPadrao;
    }
}

ImportacaoRetorno Layout::importacaoRetorno() const
{
    switch (codigo_) {
    case Visilog:
        return ImportacaoRetorno::ServicoVisilog;
    case PathFind:
        return ImportacaoRetorno::ArquivoPathFind;
    case Ravex:
        return ImportacaoRetorno::MonitoramentoRavex;
    case Roadnet:
        return ImportacaoRetorno::ArquivoRoadnet;
    default:
        return ImportacaoRetorno::Nenhuma;
    }
}

CargaInicial Layout::cargaProdutos() const
{
    return codigo_ == Roadnet ? CargaInicial::RemessaRoadnet : CargaInicial::RemessaPadrao;
}

CargaInicial Layout::cargaVeiculos() const
{
    return codigo_ == Ravex ? CargaInicial::EnvioMonitoramento : CargaInicial::RemessaPadrao;
}

CargaInicial Layout::cargaClientes() const
{
    return codigo_ == Roadnet ? CargaInicial::RemessaRoadnet : CargaInicial::RemessaPadrao;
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
