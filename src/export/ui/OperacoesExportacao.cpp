#include "export/ui/OperacoesExportacao.h"

#include "common/Interacao.h"
#include "common/ModeloGrade.h"
#include "console/ui/GradeConsole.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "export/AvisosExportacao.h"
#include "export/CargaInicial.h"
#include "export/ExportacaoPedidos.h"
#include "export/sefaz/ConsultaClientesSefaz.h"
#include "export/ui/TF_ConsultaClienteSefazMultiSelecao.h"
#include "export/ui/TF_PreviaExportacao.h"

#include <QDateEdit>

namespace rot::ui
{

namespace
{

using Janela = TF_IntegracaoPedidosRoteirizacao;

ParametrosExportacao parametros(Janela& j, OrigemExportacao origem, bool previa)
{
    return { .empresa = j.empresaSelecionada(),
        .layout = j.layoutRoteirizador(),
        .pasta = j.pastaExportacao(),
        .origem = origem,
        .previa = previa,
        .aoRegistrar = [&j] { j.Localiza(); } };
}

OrigemExportacao origemDe(AcaoGerar acao)
{
    return acao == AcaoGerar::ExportaEnviados ? OrigemExportacao::Enviados : OrigemExportacao::Pendentes;
}

GradeConsole& gradeDe(Janela& j, OrigemExportacao origem)
{
    return origem == OrigemExportacao::Enviados ? *j.cxGridEnviados : *j.cxGridPendentes;
}

void gerar(Janela& j)
{
    const AcaoGerar acao = j.decisaoGerar();
    if (acao != AcaoGerar::ExportaPendentes && acao != AcaoGerar::ExportaEnviados)
        return;
    const OrigemExportacao origem = origemDe(acao);
    if (origem == OrigemExportacao::Enviados) {
        // The recording refreshes the list itself.
        exportaPedidos(j.database(), j.interacao(), parametros(j, origem, false),
            j.linhasSelecionadas(gradeDe(j, origem)));
        return;
    }
    // Blocked customers leave the export before it is confirmed.
    gerenciaConsultaClienteSefaz(j.database(), sefaz::pedidosDoModelo(j.Q_Pedidos()), &j);
    exportaPedidos(
        j.database(), j.interacao(), parametros(j, origem, false), j.linhasSelecionadas(gradeDe(j, origem)));
    j.Localiza();
}

void previa(Janela& j)
{
    const AcaoGerar acao = j.decisaoGerar();
    if (acao != AcaoGerar::ExportaPendentes && acao != AcaoGerar::ExportaEnviados)
        return;
    const OrigemExportacao origem = origemDe(acao);
    const LinhasGrade marcadas = j.linhasSelecionadas(gradeDe(j, origem));
    const ResultadoExportacao r
        = exportaPedidos(j.database(), j.interacao(), parametros(j, origem, true), marcadas);
    if (r.desfecho != DesfechoExportacao::Previa)
        return;
    TF_PreviaExportacao dialogo(r, avisosExportacao(j.database(), marcadas), &j);
    dialogo.exec();
}

ParametrosCarga parametrosCarga(Janela& j)
{
    return { j.empresaSelecionada(), j.layoutRoteirizador(), j.pastaExportacao(),
        j.operacoesMonitoramento().enviaVeiculos };
}

} // namespace

void ligaExportacao(Janela& janela)
{
    Janela* j = &janela;
    janela.defineOperacoes({
        .gerar = [j] { gerar(*j); },
        .previa = [j] { previa(*j); },
        .cargaProdutos =
            [j] {
                cargaProdutos(j->database(), j->interacao(), parametrosCarga(*j),
                    j->linhasSelecionadas(*j->gradeProdutos));
            },
        .cargaVeiculos =
            [j] {
                cargaVeiculos(j->database(), j->interacao(), parametrosCarga(*j),
                    j->linhasSelecionadas(*j->gradeVeiculos));
            },
        .cargaClientes =
            [j] {
                // The customers of the list as last opened; then the list follows the boxes.
                const bool aberta = j->inicioCargaClientes().isValid();
                cargaClientes(j->database(), j->interacao(), parametrosCarga(*j),
                    aberta ? j->inicioCargaClientes() : j->cxDtInicialCargaDados->date(),
                    aberta ? j->fimCargaClientes() : j->cxDtFinalCargaDados->date());
                j->AbreCargaClientes();
            },
    });
}

} // namespace rot::ui
