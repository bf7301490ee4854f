// `gerar`: the export of "Gerar" for the ticked orders of a company's pending or sent
// list (all of the period, or the ones named): the registration check first from the
// pending list, then the planner's files and the orders recorded as sent. --previa shows
// the warnings and the files the run would write, with nothing written.
#include "cli/ComumVerbos.h"
#include "cli/Saida.h"
#include "cli/Verbos.h"
#include "common/Error.h"
#include "common/ModeloGrade.h"
#include "common/Windows1252.h"
#include "console/ColunasConsole.h"
#include "console/LinhasDaGrade.h"
#include "console/ListasPedidos.h"
#include "export/AvisosExportacao.h"
#include "export/ExportacaoPedidos.h"
#include "export/sefaz/TF_SEFAZ.h"

#include <algorithm>
#include <QTextStream>

namespace rot::cli
{

namespace
{

// The ticked rows of the list, in its order (the batch tool has no filter).
LinhasGrade linhasMarcadas(const ModeloGrade& modelo)
{
    const QList<int> linhas = modelo.linhasMarcadas();
    return { int(linhas.size()), [&modelo, linhas](int linha, const QString& campo) {
                return modelo.valor(linhas.at(linha), campo);
            } };
}

QString textoPrevia(const ResultadoExportacao& r, const QList<AvisoExportacao>& avisos)
{
    QString texto = QStringLiteral("Prévia: ") + resumoPrevia(r) + u'\n';
    if (!avisos.isEmpty()) {
        texto += QStringLiteral("\nAvisos:\n");
        for (const AvisoExportacao& a : avisos)
            texto
                += QStringLiteral("  pedido %1, cliente %2: %3\n").arg(a.pedido).arg(a.cliente).arg(a.aviso);
    }
    for (const ArquivoGerado& a : r.arquivos)
        texto += QStringLiteral("\n== %1 ==\n").arg(a.caminho)
            + DeWindows1252(a.conteudo).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return texto;
}

// Whether the run told the user of an error or a warning (its reason for stopping).
bool disseOMotivo(const InteracaoRoteirizada& ui)
{
    return std::any_of(ui.mensagens().begin(), ui.mensagens().end(),
        [](const auto& m) { return m.tipo == TipoMensagem::Erro || m.tipo == TipoMensagem::Aviso; });
}

} // namespace

Recusa confereGerar(const Opcoes& opcoes)
{
    const QString nomeLista = opcoes.valor("lista");
    if (nomeLista != QLatin1String("pendentes") && nomeLista != QLatin1String("enviados"))
        return QStringLiteral("--lista deve ser pendentes ou enviados: %1").arg(nomeLista);
    return confereNumeros(opcoes, QStringLiteral("pedidos"));
}

int verboGerar(const ContextoVerbo& c)
{
    const Opcoes& opcoes = c.opcoes;
    QTextStream& err = c.erros;
    const QString nomeLista = opcoes.valor("lista");
    const bool pendentes = nomeLista == QLatin1String("pendentes");
    const bool previa = opcoes.tem("previa");
    Database& db = c.db;
    const Result parametros = abreParametros(db, c.empresa);
    const Layout layout(layoutExportacao(parametros));
    if (pendentes && layout.ajustesExibicao().legendaEnviar) {
        err << "Erro: o roteirizador da empresa recebe os pedidos pelo monitoramento de viagens "
               "(\"Enviar\"), "
               "que ainda não está disponível nesta versão.\n";
        return SaidaFalha;
    }

    const ListaPedidos qual = pendentes ? ListaPedidos::Pendentes : ListaPedidos::Enviados;
    ModeloGrade modelo(
        pendentes ? colunasPendentes() : colunasEnviados(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    modelo.carrega(abreListaPedidos(db, qual, { c.empresa, c.periodo->inicio, c.periodo->fim }));
    const QStringList ausentes = marcaLinhas(
        modelo, QStringLiteral("SEQUENCIAL_PEDIDO"), numerosDaOpcao(opcoes, QStringLiteral("pedidos")));
    if (!ausentes.isEmpty()) {
        err << "Erro: " << textoPedidosAusentes(ausentes, nomeLista, c.empresa) << "; nada foi gerado.\n";
        return SaidaFalha;
    }

    // An empty list is a day with nothing to send, not a failure.
    if (modelo.linhasMarcadas().isEmpty()) {
        return escreveSaida(
            QStringLiteral("Nada a gerar: nenhum pedido na lista %1 da empresa %2 de %3 a %4.\n")
                .arg(nomeLista)
                .arg(c.empresa)
                .arg(c.periodo->inicio.toString(QStringLiteral("dd/MM/yyyy")),
                    c.periodo->fim.toString(QStringLiteral("dd/MM/yyyy"))));
    }

    InteracaoRoteirizada ui;
    configuraInteracao(ui, opcoes.tem("sim"));
    try {
        if (pendentes && !previa) {
            // Blocked customers leave the export before it is confirmed.
            const sefaz::PedidosSefaz consulta = sefaz::pedidosDoModelo(modelo);
            if (sefaz::ExistePedidoParaConsulta(consulta.linhas)) {
                sefaz::TF_SEFAZ sefaz(db);
                if (escreveSaida(textoResultadosSefaz(sefaz::consultarDadosSefaz(db, sefaz, consulta)))
                    != SaidaOk)
                    return SaidaFalha;
            }
        }
        const LinhasGrade marcadas = linhasMarcadas(modelo);
        ParametrosExportacao p;
        p.empresa = c.empresa;
        p.layout = layout;
        p.pasta = parametros.rowCount() > 0
            ? parametros.value(0, QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString()
            : QString();
        p.origem = pendentes ? OrigemExportacao::Pendentes : OrigemExportacao::Enviados;
        p.previa = previa;
        const ResultadoExportacao r = exportaPedidos(db, ui, p, marcadas);
        switch (r.desfecho) {
        case DesfechoExportacao::Previa:
            return escreveSaida(textoPrevia(r, avisosExportacao(db, marcadas)));
        case DesfechoExportacao::Gerada: {
            QString texto;
            for (const ArquivoGerado& a : r.arquivos)
                texto += QStringLiteral("Arquivo gravado: %1\n").arg(a.caminho);
            texto += QStringLiteral("%1 pedido(s) registrado(s) como enviado(s).\n").arg(r.pedidos);
            return escreveSaida(texto);
        }
        case DesfechoExportacao::Recusada:
            err << "Nada foi gerado: a confirmação precisa de --sim.\n";
            return SaidaFalha;
        case DesfechoExportacao::NadaMarcado:
            if (!disseOMotivo(ui))
                err << "Nada foi gerado: nenhum pedido restou para gerar (os pedidos de clientes "
                       "bloqueados na consulta Sefaz saem da geração).\n";
            return SaidaFalha;
        case DesfechoExportacao::Falhou:
            if (!disseOMotivo(ui))
                err << "Erro: a geração falhou; nenhum pedido foi registrado como enviado.\n";
            return SaidaFalha;
        }
    } catch (const Abort&) {
        if (!disseOMotivo(ui))
            err << "Nada foi gerado: a operação foi interrompida.\n";
        return SaidaFalha;
    }
    return SaidaFalha;
}

} // namespace rot::cli
