// `sefaz`: the registration check an export runs first, for the pending orders of a
// company's period (all of them, or the ones named), with each order's outcome printed.
#include "cli/ComumVerbos.h"
#include "cli/ConexaoCli.h"
#include "cli/Opcoes.h"
#include "cli/Verbos.h"
#include "common/ModeloGrade.h"
#include "console/ColunasConsole.h"
#include "console/ListasPedidos.h"
#include "export/sefaz/ConsultaClientesSefaz.h"
#include "export/sefaz/TF_SEFAZ.h"

#include <QTextStream>

namespace rot::cli
{

int verboSefaz(const QStringList& argumentos)
{
    QTextStream err(stderr);

    Opcoes opcoes(argumentos.value(0),
        QStringLiteral("Consulta na Sefaz os clientes dos pedidos pendentes marcados, como antes de gerar "
                       "os arquivos: bloqueia os pedidos de clientes não habilitados e mostra o resultado "
                       "de cada pedido."),
        { opcaoEmpresa(), opcaoDe(), opcaoAte(),
            { .nome = "pedidos",
                .valor = "N,N,...",
                .descricao
                = "Os pedidos pendentes do período a consultar (sem a opção, todos são marcados)." },
            opcaoDsn() });

    if (const std::optional<int> saida = leArgumentos(opcoes, argumentos))
        return *saida;
    const auto recusa = [&](const QString& motivo) { return recusaArgumentos(argumentos.value(0), motivo); };
    QString erro;
    const std::optional<EmpresaPeriodo> periodo = leEmpresaPeriodo(opcoes, erro);
    if (!periodo)
        return recusa(erro);
    QList<qlonglong> pedidosPedidos;
    if (opcoes.tem("pedidos")) {
        pedidosPedidos = numerosDaOpcao(QStringLiteral("pedidos"), opcoes.valor("pedidos"), erro);
        if (pedidosPedidos.isEmpty())
            return recusa(erro);
    }

    const std::unique_ptr<Database> db = abreConexao(opcoes.valor("dsn"), periodo->empresa);
    const Result lista
        = abreListaPedidos(*db, ListaPedidos::Pendentes, { periodo->empresa, periodo->inicio, periodo->fim });

    // The ticks: the orders named, or every pending order of the period.
    ModeloGrade modelo(colunasPendentes(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    modelo.carrega(lista);
    const QStringList ausentes = marcaLinhas(modelo, QStringLiteral("SEQUENCIAL_PEDIDO"), pedidosPedidos);
    if (!ausentes.isEmpty()) {
        err << "Erro: " << textoPedidosAusentes(ausentes, QStringLiteral("pendentes"), periodo->empresa)
            << "; nada foi consultado.\n";
        return SaidaFalha;
    }

    const sefaz::PedidosSefaz linhas = sefaz::pedidosDoModelo(modelo);
    if (!sefaz::ExistePedidoParaConsulta(linhas.linhas))
        return escreveSaida(QStringLiteral("Nenhum pedido marcado pede a consulta à Sefaz.\n"));

    sefaz::TF_SEFAZ consulta(*db);
    const QList<sefaz::ResultadoSefaz> resultados = sefaz::consultarDadosSefaz(*db, consulta, linhas);
    bool falhou = false;
    for (const sefaz::ResultadoSefaz& r : resultados)
        falhou = falhou || r.situacao == QLatin1String(sefaz::kErroNaConsulta);
    const QString texto = textoResultadosSefaz(resultados);
    const int saida = escreveSaida(texto);
    return falhou ? int(SaidaFalha) : saida;
}

} // namespace rot::cli
