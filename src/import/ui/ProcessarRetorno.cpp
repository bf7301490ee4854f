#include "import/ui/ProcessarRetorno.h"

#include "common/Interacao.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "import/DespachoRetorno.h"
#include "import/ui/TF_ImportacaoPathFindRotas.h"
#include "import/ui/TF_ImportacaoRoadnetRotas.h"
#include "import/ui/TF_ImportacaoVisilogRotas.h"
#include "import/visilog/VisiLog_Rotas_PRO_WSSoap.h"

#include <memory>

namespace rot::ui
{

namespace
{

// The importer's window of the planner, around the importer that ran, owned by the
// console for this click.
std::unique_ptr<JanelaImportacaoRotas> janelaDoImportador(TF_IntegracaoPedidosRoteirizacao& console,
    retorno::TipoRetorno tipo, std::unique_ptr<retorno::ImportadorArquivoRetorno> importador)
{
    Interacao& ui = console.interacao();
    std::unique_ptr<JanelaImportacaoRotas> janela;
    switch (tipo) {
    case retorno::TipoRetorno::Visilog:
        janela = std::make_unique<TF_ImportacaoVisilogRotas>(std::move(importador), ui, &console);
        break;
    case retorno::TipoRetorno::PathFind:
    case retorno::TipoRetorno::PathFindMonitoramento:
        janela = std::make_unique<TF_ImportacaoPathFindRotas>(std::move(importador), ui, &console);
        break;
    case retorno::TipoRetorno::Roadnet:
    case retorno::TipoRetorno::Ravex:
        janela = std::make_unique<TF_ImportacaoRoadnetRotas>(std::move(importador), ui, &console);
        break;
    }
    janela->carregaInconsistencias();
    return janela;
}

} // namespace

void processaRetornoConsole(TF_IntegracaoPedidosRoteirizacao& console, const ContextoOperacao& contexto,
    const SeletorRetorno& seletor)
{
    Interacao& ui = console.interacao();
    if (!ui.confirma(QStringLiteral("Deseja Confirmar o Processo de Retorno?")))
        return;
    const ImportacaoRetorno importacao = contexto.layout.importacaoRetorno();
    if (importacao == ImportacaoRetorno::Nenhuma)
        return; // a planner without a return (the button is hidden for it)
    const qlonglong empresa = contexto.empresa;
    if (empresa == 0) {
        ui.informa(QStringLiteral("Atenção! Selecione a empresa que deseja fazer a importação."));
        console.focaEmpresa();
        return;
    }

    retorno::EtapasRetorno etapas;
    etapas.arquivo = [&]() -> std::optional<retorno::ArquivoEscolhido> {
        const std::optional<ArquivoRetornoEscolhido> escolhido
            = seletor ? seletor(console) : escolheArquivoRetorno(&console);
        if (!escolhido)
            return std::nullopt;
        return retorno::ArquivoEscolhido { escolhido->caminho, escolhido->simular };
    };
    etapas.rotasVisilog = [&] {
        // The period as the boxes show it (dd/mm/yyyy).
        const QString formato = QStringLiteral("dd/MM/yyyy");
        return visilog::BuscaRotasVisilog(
            contexto.parametros, contexto.inicio.toString(formato), contexto.fim.toString(formato));
    };
    bool motorDisponivel = true;
    etapas.retornoRavex = [&](retorno::ImportacaoRota& importacaoRota) {
        // The trip-monitoring engine fetches Ravex's routes; whoever composes the window
        // with that wing puts it in.
        const auto& retornoRavex = console.operacoesMonitoramento().processaRetorno;
        if (!retornoRavex) {
            motorDisponivel = false;
            return false;
        }
        retornoRavex(contexto, importacaoRota);
        return true;
    };

    retorno::DesfechoRetorno desfecho
        = retorno::processaRetorno(console.database(), ui, empresa, contexto.parametros, etapas);
    if (desfecho.plano.origem == ImportacaoRetorno::MonitoramentoRavex) {
        if (!motorDisponivel)
            ui.informa(QStringLiteral("Operação ainda não disponível nesta versão."));
        else
            console.Localiza(); // the imported runs, this one's included, and the lists it changed
        return;
    }
    if (!desfecho.executado || desfecho.semRotas())
        return; // no file chosen; or Visilog's period without routes (said, nothing to list)
    console.reabreRoteirizados(); // the imported runs, this one included
    if (desfecho.resultado == 0)
        janelaDoImportador(console, desfecho.plano.tipo, std::move(desfecho.importador))->exec();
}

void ligaProcessarRetorno(TF_IntegracaoPedidosRoteirizacao& console, SeletorRetorno seletor)
{
    console.defineProcessadorRetorno(
        [seletor = std::move(seletor)](TF_IntegracaoPedidosRoteirizacao& c,
            const ContextoOperacao& contexto) { processaRetornoConsole(c, contexto, seletor); });
}

} // namespace rot::ui
