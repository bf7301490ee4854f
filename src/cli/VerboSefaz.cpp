// `sefaz`: the registration check an export runs first, for the pending orders of a
// company's period (all of them, or the ones named), with each order's outcome printed.
#include "cli/ComumVerbos.h"
#include "cli/Listagem.h"
#include "cli/Saida.h"
#include "cli/Verbos.h"
#include "common/ModeloGrade.h"
#include "console/ColunasConsole.h"
#include "console/ListasPedidos.h"
#include "export/sefaz/ConsultaClientesSefaz.h"
#include "export/sefaz/TF_SEFAZ.h"

namespace rot::cli
{

namespace
{

// The dialog's grid, with the reason an order could not be checked beside it.
QList<ColunaLista> colunasResultado()
{
    // Each campo must be a field that linhasResultado fills, so a new column needs its value there
    // as well.
    return {
        { .campo = QStringLiteral("PEDIDO"),
            .titulo = QStringLiteral("Pedido"),
            .formato = FormatoColuna::Numero },
        { .campo = QStringLiteral("CLIENTE"), .titulo = QStringLiteral("Cliente") },
        { .campo = QStringLiteral("SITUACAO"), .titulo = QStringLiteral("Situação Sefaz") },
        { .campo = QStringLiteral("BLOQUEADO"), .titulo = QStringLiteral("Bloqueado") },
        { .campo = QStringLiteral("MOTIVO"), .titulo = QStringLiteral("Motivo") },
    };
}

// Keeps the order of the results, one row each, with the values in the sequence of the field
// names. An empty reason becomes a null QVariant, so that the cell carries no value instead of an
// empty text.
LinhasListagem linhasResultado(const QList<sefaz::ResultadoSefaz>& resultados)
{
    LinhasListagem l { { QStringLiteral("PEDIDO"), QStringLiteral("CLIENTE"), QStringLiteral("SITUACAO"),
                           QStringLiteral("BLOQUEADO"), QStringLiteral("MOTIVO") },
        {} };
    for (const sefaz::ResultadoSefaz& r : resultados)
        l.linhas << QVector<QVariant> { r.pedido, r.cliente, r.situacao, r.bloqueado,
            r.motivo.isEmpty() ? QVariant() : QVariant(r.motivo) };
    return l;
}

} // namespace

// Looks at the form of the options alone; whether the named orders are pending is known only once
// verboSefaz has loaded the list.
Recusa confereSefaz(const Opcoes& opcoes)
{
    if (Recusa r = confereFormato(opcoes))
        return r;
    return confereNumeros(opcoes, QStringLiteral("pedidos"));
}

// Reuses the grid's model without a window: the pending orders are loaded, ticked and collected
// from it, then consulted, listed and summed up in the exit code. The period must be set, as it is
// dereferenced at once.
int verboSefaz(const ContextoVerbo& c)
{
    const Result lista
        = abreListaPedidos(c.db, ListaPedidos::Pendentes, { c.empresa, c.periodo->inicio, c.periodo->fim });

    // The ticks: the orders named, or every pending order of the period.
    ModeloGrade modelo(colunasPendentes(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The rows must be loaded before they are ticked, since marcaLinhas looks for the order
    // numbers among them.
    modelo.carrega(lista);
    const QStringList ausentes = marcaLinhas(
        modelo, QStringLiteral("SEQUENCIAL_PEDIDO"), numerosDaOpcao(c.opcoes, QStringLiteral("pedidos")));
    // One absent order stops the whole run before any consultation: naming 10 and 11 when only 10
    // is pending leaves 10 unconsulted too.
    if (!ausentes.isEmpty()) {
        c.erros << "Erro: " << textoPedidosAusentes(ausentes, QStringLiteral("pendentes"), c.empresa)
                << "; nada foi consultado.\n";
        return SaidaFalha;
    }

    const sefaz::PedidosSefaz linhas = sefaz::pedidosDoModelo(modelo);
    // Having nothing to consult is not a failure: the exit code is that of writing this message,
    // which takes the place of the listing.
    if (!sefaz::ExistePedidoParaConsulta(linhas.linhas))
        return escreveSaida(QStringLiteral("Nenhum pedido marcado pede a consulta à Sefaz.\n"));

    sefaz::TF_SEFAZ consulta(c.db);
    const QList<sefaz::ResultadoSefaz> resultados = sefaz::consultarDadosSefaz(c.db, consulta, linhas);
    bool falhou = false;
    bool naoConsultado = false;
    // Each flag stays set once one result raises it, whatever the later ones say.
    for (const sefaz::ResultadoSefaz& r : resultados) {
        falhou = falhou || r.situacao == QLatin1String(sefaz::kErroNaConsulta);
        naoConsultado = naoConsultado || r.situacao == QLatin1String(sefaz::kNaoConsultado);
    }
    // The listing goes out before the exit code is settled, so the orders that were answered are
    // shown even when others failed.
    const int saida = escreveListagem(c.opcoes, linhasResultado(resultados), colunasResultado(),
        { QStringLiteral("pedido consultado"), QStringLiteral("pedidos consultados") });
    // Failure outranks the rest: with one order in error and another not consulted, the run
    // returns SaidaFalha. SaidaNaoConsultado is left for runs without errors.
    if (saida != SaidaOk || falhou)
        return SaidaFalha;
    return naoConsultado ? int(SaidaNaoConsultado) : int(SaidaOk);
}

} // namespace rot::cli
