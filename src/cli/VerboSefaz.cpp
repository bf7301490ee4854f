// `sefaz`: the registration check an export runs first, for the pending orders of a
// company's period (all of them, or the ones named), with each order's outcome printed.
#include "cli/ConexaoCli.h"
#include "cli/Opcoes.h"
#include "cli/Verbos.h"
#include "common/ModeloGrade.h"
#include "console/ColunasConsole.h"
#include "console/ListasPedidos.h"
#include "export/sefaz/ConsultaClientesSefaz.h"
#include "export/sefaz/TF_SEFAZ.h"

#include <QSet>
#include <QTextStream>

namespace rot::cli {

namespace {

// "1,2,3" as order numbers; empty with `erro` set when any is not one.
QList<qlonglong> numerosPedidos(const QString& texto, QString& erro)
{
    QList<qlonglong> numeros;
    for (const QString& parte : texto.split(QLatin1Char(','))) {
        bool ok = false;
        const qlonglong n = parte.trimmed().toLongLong(&ok);
        if (!ok || n <= 0) {
            erro = QStringLiteral("--pedidos deve listar números de pedido separados por vírgula: %1").arg(texto);
            return {};
        }
        numeros.append(n);
    }
    return numeros;
}

QString linhaResultado(const sefaz::ResultadoSefaz& r)
{
    // Padded, never cut: a long representative's name pushes the columns instead.
    return QString::number(r.pedido).rightJustified(10) + QStringLiteral("  ") + r.cliente.leftJustified(40)
        + QStringLiteral("  ") + r.situacao.leftJustified(30) + QStringLiteral("  ") + r.bloqueado
        + (r.motivo.isEmpty() ? QString() : QStringLiteral("  (%1)").arg(r.motivo)) + QLatin1Char('\n');
}

} // namespace

int verboSefaz(const QStringList& argumentos)
{
    QTextStream out(stdout);
    QTextStream err(stderr);

    Opcoes opcoes(argumentos.value(0),
                  QStringLiteral("Consulta na Sefaz os clientes dos pedidos pendentes marcados, como antes de gerar "
                                 "os arquivos: bloqueia os pedidos de clientes não habilitados e mostra o resultado "
                                 "de cada pedido."),
                  { { .nome = "empresa", .valor = "N", .descricao = "Código da empresa.", .obrigatoria = true },
                    { .nome = "de", .valor = "DATA", .descricao = "Início do período (AAAA-MM-DD).", .obrigatoria = true },
                    { .nome = "ate",
                      .valor = "DATA",
                      .descricao = "Fim do período, incluído (AAAA-MM-DD).",
                      .obrigatoria = true },
                    { .nome = "pedidos",
                      .valor = "N,N,...",
                      .descricao = "Os pedidos pendentes do período a consultar (sem a opção, todos são marcados)." },
                    { .nome = "dsn", .valor = "CONNINFO", .descricao = "Conexão do libpq (sem ela, as variáveis PG*)." } });

    const auto recusa = [&](const QString& motivo) {
        err << argumentos.value(0) << ": " << motivo << "\nUse --help para ver as opções.\n";
        return int(SaidaArgumentos);
    };
    if (!opcoes.le(argumentos.mid(1)))
        return recusa(opcoes.erro());
    if (opcoes.ajudaPedida()) {
        out << opcoes.textoAjuda();
        return SaidaOk;
    }
    QString erro;
    const std::optional<EmpresaPeriodo> periodo = leEmpresaPeriodo(opcoes, erro);
    if (!periodo)
        return recusa(erro);
    QList<qlonglong> pedidosPedidos;
    if (opcoes.tem("pedidos")) {
        pedidosPedidos = numerosPedidos(opcoes.valor("pedidos"), erro);
        if (pedidosPedidos.isEmpty())
            return recusa(erro);
    }

    const std::unique_ptr<Database> db = abreConexao(opcoes.valor("dsn"), periodo->empresa);
    const Result lista
        = abreListaPedidos(*db, ListaPedidos::Pendentes, { periodo->empresa, periodo->inicio, periodo->fim });

    // The ticks: the orders named, or every pending order of the period.
    ModeloGrade modelo(colunasPendentes(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    modelo.carrega(lista);
    QSet<qlonglong> encontrados;
    const QSet<qlonglong> pedidos(pedidosPedidos.cbegin(), pedidosPedidos.cend());
    for (int i = 0; i < modelo.totalLinhas(); ++i) {
        const qlonglong pedido = modelo.valor(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
        if (pedidos.isEmpty() || pedidos.contains(pedido)) {
            modelo.defineMarca(i, true);
            encontrados.insert(pedido);
        }
    }
    QStringList ausentes;
    for (qlonglong pedido : pedidosPedidos)
        if (!encontrados.contains(pedido))
            ausentes.append(QString::number(pedido));
    if (!ausentes.isEmpty()) {
        err << "Erro: " << (ausentes.size() == 1 ? "o pedido " : "os pedidos ") << ausentes.join(QStringLiteral(", "))
            << (ausentes.size() == 1 ? " não está" : " não estão") << " entre os pendentes da empresa "
            << periodo->empresa << " no período; nada foi consultado.\n";
        return SaidaFalha;
    }

    const sefaz::PedidosSefaz linhas = sefaz::pedidosDoModelo(modelo);
    if (!sefaz::ExistePedidoParaConsulta(linhas.linhas))
        return escreveSaida(QStringLiteral("Nenhum pedido marcado pede a consulta à Sefaz.\n"));

    sefaz::TF_SEFAZ consulta(*db);
    bool falhou = false;
    QString texto = QStringLiteral("Pedido").rightJustified(10) + QStringLiteral("  ")
        + QStringLiteral("Cliente").leftJustified(40) + QStringLiteral("  ")
        + QStringLiteral("Situação Sefaz").leftJustified(30) + QStringLiteral("  Bloqueado\n");
    for (const sefaz::ResultadoSefaz& r : sefaz::consultarDadosSefaz(*db, consulta, linhas)) {
        texto += linhaResultado(r);
        falhou = falhou || r.situacao == QLatin1String(sefaz::kErroNaConsulta);
    }
    const int saida = escreveSaida(texto);
    return falhou ? int(SaidaFalha) : saida;
}

} // namespace rot::cli
