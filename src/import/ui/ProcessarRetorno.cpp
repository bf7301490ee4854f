#include "import/ui/ProcessarRetorno.h"

#include "common/Interacao.h"
#include "console/Layout.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "import/RespostaVisilog.h"
#include "import/ui/TF_ImportacaoPathFindRotas.h"
#include "import/ui/TF_ImportacaoRoadnetRotas.h"
#include "import/ui/TF_ImportacaoVisilogRotas.h"
#include "import/visilog/VisiLog_Rotas_PRO_WSSoap.h"

#include <memory>

namespace rot::ui
{

namespace
{

QVariant parametro(const Result& parametros, const char* coluna)
{
    const QString nome = QString::fromLatin1(coluna);
    return parametros.empty() || parametros.columnIndex(nome) < 0 ? QVariant() : parametros.value(0, nome);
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
    if (importacao == ImportacaoRetorno::ServicoVisilog) {
        auto janela = std::make_unique<TF_ImportacaoVisilogRotas>(console.database(), ui, &console);
        // The period as the boxes show it (dd/mm/yyyy).
        const QString formato = QStringLiteral("dd/MM/yyyy");
        const QString rotas = visilog::BuscaRotasVisilog(
            contexto.parametros, contexto.inicio.toString(formato), contexto.fim.toString(formato));
        if (retorno::semRotasVisilog(rotas)) {
            ui.avisa(retorno::mensagemSemRotasVisilog());
            return;
        }
        const qlonglong resultado = janela->processaRetorno(rotas, empresa);
        console.reabreRoteirizados();
        if (resultado == 0)
            janela->exec();
        return;
    }
    if (importacao == ImportacaoRetorno::MonitoramentoRavex) {
        // The trip-monitoring engine fetches and imports Ravex's routes; whoever composes
        // the window with that wing puts it in.
        if (const auto& retornoRavex = console.operacoesMonitoramento().processaRetorno) {
            retornoRavex(contexto);
            console.Localiza(); // the imported runs, this one's included, and the lists it changed
        } else {
            ui.informa(QStringLiteral("Operação ainda não disponível nesta versão."));
        }
        return;
    }
    if (importacao != ImportacaoRetorno::ArquivoPathFind && importacao != ImportacaoRetorno::ArquivoRoadnet) {
        ui.informa(QStringLiteral("Operação ainda não disponível nesta versão."));
        return;
    }
    const std::optional<ArquivoRetornoEscolhido> arquivo
        = seletor ? seletor(console) : escolheArquivoRetorno(&console);
    if (!arquivo || arquivo->caminho.isEmpty())
        return;

    const Result& parametros = contexto.parametros;
    // Owned by the console for this click; released however the click ends.
    std::unique_ptr<JanelaImportacaoRotas> janela;
    qlonglong resultado = -1;
    const auto prepara = [&](JanelaImportacaoRotas* j) {
        janela.reset(j);
        janela->idTipoDespesaPedagio
            = parametro(parametros, "ID_TIPO_DESPESA_PEDAGIO").toLongLong(); // null is 0
        janela->ensaio = arquivo->simular;
    };
    if (importacao == ImportacaoRetorno::ArquivoPathFind) {
        const bool monitoramento = parametro(parametros, "UTILIZA_MONITORAMENTO_VIAGEM").toLongLong() == 1
            && parametro(parametros, "LAYOUT_INTEGRACAO").toString() == QLatin1String("P");
        auto* pathFind = new TF_ImportacaoPathFindRotas(console.database(), ui, monitoramento, &console);
        prepara(pathFind);
        resultado = monitoramento ? pathFind->processaRetornoMonitorado(arquivo->caminho, empresa)
                                  : pathFind->processaRetorno(arquivo->caminho, empresa);
    } else {
        auto* roadnet = new TF_ImportacaoRoadnetRotas(console.database(), ui, &console);
        prepara(roadnet);
        resultado = roadnet->processaRetorno(arquivo->caminho, empresa);
    }
    console.reabreRoteirizados(); // the imported runs, this one included
    if (resultado == 0)
        janela->exec();
}

void ligaProcessarRetorno(TF_IntegracaoPedidosRoteirizacao& console, SeletorRetorno seletor)
{
    console.defineProcessadorRetorno(
        [seletor = std::move(seletor)](TF_IntegracaoPedidosRoteirizacao& c,
            const ContextoOperacao& contexto) { processaRetornoConsole(c, contexto, seletor); });
}

} // namespace rot::ui
