// `gerar`: the export of "Gerar" for the ticked orders of a company's pending or sent
// list (all of the period, or the ones named): the registration check first from the
// pending list, then the planner's files and the orders recorded as sent. --previa shows
// the warnings and the files the run would write, with nothing written.
#include "cli/ComumVerbos.h"
#include "cli/ConexaoCli.h"
#include "cli/Opcoes.h"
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

} // namespace

int verboGerar(const QStringList& argumentos)
{
    QTextStream err(stderr);

    Opcoes opcoes(argumentos.value(0),
        QStringLiteral("Gera os arquivos do roteirizador da empresa para os pedidos pendentes ou enviados "
                       "de um período e registra os pedidos como enviados, como \"Gerar\" na janela."),
        { opcaoEmpresa(),
            { .nome = "lista",
                .valor = "LISTA",
                .descricao = "pendentes ou enviados.",
                .padrao = "pendentes" },
            opcaoDe(), opcaoAte(),
            { .nome = "pedidos",
                .valor = "N,N,...",
                .descricao = "Os pedidos da lista a gerar (sem a opção, todos os do período)." },
            { .nome = "sim", .descricao = "Responde Sim à confirmação (sem ela, nada é gerado)." },
            { .nome = "previa",
                .descricao
                = "Mostra os avisos e os arquivos que seriam gravados, sem gravar nem registrar nada." },
            opcaoDsn() });

    if (const std::optional<int> saida = leArgumentos(opcoes, argumentos))
        return *saida;
    const auto recusa = [&](const QString& motivo) { return recusaArgumentos(argumentos.value(0), motivo); };
    QString erro;
    const std::optional<EmpresaPeriodo> periodo = leEmpresaPeriodo(opcoes, erro);
    if (!periodo)
        return recusa(erro);
    const QString nomeLista = opcoes.valor("lista");
    if (nomeLista != QLatin1String("pendentes") && nomeLista != QLatin1String("enviados"))
        return recusa(QStringLiteral("--lista deve ser pendentes ou enviados: %1").arg(nomeLista));
    const bool pendentes = nomeLista == QLatin1String("pendentes");
    QList<qlonglong> pedidos;
    if (opcoes.tem("pedidos")) {
        pedidos = numerosDaOpcao(QStringLiteral("pedidos"), opcoes.valor("pedidos"), erro);
        if (pedidos.isEmpty())
            return recusa(erro);
    }
    const bool previa = opcoes.tem("previa");

    const std::unique_ptr<Database> db = abreConexao(opcoes.valor("dsn"), periodo->empresa);
    const Result parametros = abreParametros(*db, periodo->empresa);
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
    modelo.carrega(abreListaPedidos(*db, qual, { periodo->empresa, periodo->inicio, periodo->fim }));
    const QStringList ausentes = marcaLinhas(modelo, QStringLiteral("SEQUENCIAL_PEDIDO"), pedidos);
    if (!ausentes.isEmpty()) {
        err << "Erro: " << textoPedidosAusentes(ausentes, nomeLista, periodo->empresa)
            << "; nada foi gerado.\n";
        return SaidaFalha;
    }

    InteracaoRoteirizada ui;
    configuraInteracao(ui, opcoes.tem("sim"));
    try {
        if (pendentes && !previa) {
            // Blocked customers leave the export before it is confirmed.
            const sefaz::PedidosSefaz consulta = sefaz::pedidosDoModelo(modelo);
            if (sefaz::ExistePedidoParaConsulta(consulta.linhas)) {
                sefaz::TF_SEFAZ sefaz(*db);
                if (escreveSaida(textoResultadosSefaz(sefaz::consultarDadosSefaz(*db, sefaz, consulta)))
                    != SaidaOk)
                    return SaidaFalha;
            }
        }
        const LinhasGrade marcadas = linhasMarcadas(modelo);
        ParametrosExportacao p;
        p.empresa = periodo->empresa;
        p.layout = layout;
        p.pasta = parametros.rowCount() > 0
            ? parametros.value(0, QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString()
            : QString();
        p.origem = pendentes ? OrigemExportacao::Pendentes : OrigemExportacao::Enviados;
        p.previa = previa;
        const ResultadoExportacao r = exportaPedidos(*db, ui, p, marcadas);
        switch (r.desfecho) {
        case DesfechoExportacao::Previa:
            return escreveSaida(textoPrevia(r, avisosExportacao(*db, marcadas)));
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
        case DesfechoExportacao::Falhou:
            return SaidaFalha;
        }
    } catch (const Abort&) {
        return SaidaFalha; // the refusal was printed
    }
    return SaidaFalha;
}

} // namespace rot::cli
