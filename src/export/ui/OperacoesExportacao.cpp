#include "export/ui/OperacoesExportacao.h"

#include "common/Interacao.h"
#include "common/ModeloGrade.h"
#include "console/LinhasDaGrade.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "export/AvisosExportacao.h"
#include "export/CargaInicial.h"
#include "export/ExportacaoPedidos.h"
#include "export/sefaz/ConsultaClientesSefaz.h"
#include "export/ui/TF_ConsultaClienteSefazMultiSelecao.h"
#include "export/ui/TF_PreviaExportacao.h"

namespace rot::ui
{

namespace
{

using Janela = TF_IntegracaoPedidosRoteirizacao;

OrigemExportacao origemDe(AcaoGerar acao)
{
    return acao == AcaoGerar::ExportaEnviados ? OrigemExportacao::Enviados : OrigemExportacao::Pendentes;
}

ParametrosExportacao parametros(const ContextoOperacao& c, OrigemExportacao origem, bool previa)
{
    return { .empresa = c.empresa, .layout = c.layout, .pasta = c.pasta, .origem = origem, .previa = previa };
}

void gerar(Janela& j, const ContextoOperacao& c, AcaoGerar acao)
{
    if (acao != AcaoGerar::ExportaPendentes && acao != AcaoGerar::ExportaEnviados)
        return;
    // Refused before the registry check, which writes; exportaPedidos checks again for
    // every caller.
    garanteLinhasDaEmpresa(c, j.interacao());
    const OrigemExportacao origem = origemDe(acao);
    // Blocked customers leave the export before it is confirmed: the check unticks
    // their orders in the list.
    LinhasGrade linhas = c.linhas;
    if (origem == OrigemExportacao::Pendentes) {
        gerenciaConsultaClienteSefaz(j.database(), sefaz::pedidosDoModelo(j.Q_Pedidos()), &j);
        linhas = linhasAindaMarcadas(c.linhas);
    }
    exportaPedidos(j.database(), j.interacao(), parametros(c, origem, false), linhas);
}

void previa(Janela& j, const ContextoOperacao& c, AcaoGerar acao)
{
    if (acao != AcaoGerar::ExportaPendentes && acao != AcaoGerar::ExportaEnviados)
        return;
    const ResultadoExportacao r
        = exportaPedidos(j.database(), j.interacao(), parametros(c, origemDe(acao), true), c.linhas);
    if (r.desfecho != DesfechoExportacao::Previa)
        return;
    TF_PreviaExportacao dialogo(r, avisosExportacao(j.database(), c.linhas), &j);
    dialogo.exec();
}

ParametrosCarga parametrosCarga(Janela& j, const ContextoOperacao& c)
{
    // The vehicles of a planner fed through the monitoring engine go with the same context.
    std::function<void(const LinhasGrade&)> envio;
    if (const auto& envia = j.operacoesMonitoramento().enviaVeiculos)
        envio = [envia, c](const LinhasGrade&) { envia(c); };
    return { c.empresa, c.layout, c.pasta, std::move(envio) };
}

} // namespace

void ligaExportacao(Janela& janela)
{
    Janela* j = &janela;
    janela.defineOperacoes({
        .gerar = [j](const ContextoOperacao& c, AcaoGerar acao) { gerar(*j, c, acao); },
        .previa = [j](const ContextoOperacao& c, AcaoGerar acao) { previa(*j, c, acao); },
        .cargaProdutos =
            [j](const ContextoOperacao& c) {
                cargaProdutos(j->database(), j->interacao(), parametrosCarga(*j, c), c.linhas);
            },
        .cargaVeiculos =
            [j](const ContextoOperacao& c) {
                cargaVeiculos(j->database(), j->interacao(), parametrosCarga(*j, c), c.linhas);
            },
        .cargaClientes =
            [j](const ContextoOperacao& c) {
                garanteLinhasDaEmpresa(c, j->interacao());
                cargaClientes(j->database(), j->interacao(), parametrosCarga(*j, c), c.inicio, c.fim);
            },
    });
}

} // namespace rot::ui
