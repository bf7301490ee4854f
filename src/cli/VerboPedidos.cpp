// `pedidos`: one of the console's order lists of a company and period, as CSV or as a table.
#include "cli/Saida.h"
#include "cli/SaidaGrade.h"
#include "cli/SaidaTabular.h"
#include "cli/Verbos.h"
#include "common/ModeloGrade.h"
#include "console/ColunasConsole.h"
#include "console/ListasPedidos.h"

#include <optional>
#include <QDate>
#include <QTextStream>

namespace rot::cli
{

namespace
{

std::optional<ListaPedidos> lista(const QString& nome)
{
    if (nome == QLatin1String("pendentes"))
        return ListaPedidos::Pendentes;
    if (nome == QLatin1String("inconsistentes"))
        return ListaPedidos::Inconsistentes;
    if (nome == QLatin1String("enviados"))
        return ListaPedidos::Enviados;
    return std::nullopt;
}

QList<ColunaLista> colunasDaLista(ListaPedidos lista)
{
    switch (lista) {
    case ListaPedidos::Pendentes:
        return colunasPendentes();
    case ListaPedidos::Inconsistentes:
        return colunasInconsistentes();
    case ListaPedidos::Enviados:
        break;
    }
    return colunasEnviados();
}

} // namespace

Recusa conferePedidos(const Opcoes& opcoes)
{
    if (!lista(opcoes.valor("lista")))
        return QStringLiteral("--lista deve ser pendentes, inconsistentes ou enviados: %1")
            .arg(opcoes.valor("lista"));
    const QString comoSai = opcoes.valor("formato");
    if (comoSai != QLatin1String("csv") && comoSai != QLatin1String("tabela")
        && comoSai != QLatin1String("xlsx"))
        return QStringLiteral("--formato deve ser csv, tabela ou xlsx: %1").arg(comoSai);
    const bool planilha = comoSai == QLatin1String("xlsx");
    const QString saida = opcoes.valor("saida");
    if (planilha && saida.isEmpty())
        return QStringLiteral("o formato xlsx precisa de --saida ARQUIVO");
    // The workbook's kind comes from the name: another name is a mistake of the command line.
    if (planilha && !saida.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)
        && !saida.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return QStringLiteral("--saida do formato xlsx deve terminar em .xlsx ou .xls: %1").arg(saida);
    if (!planilha && opcoes.tem("saida"))
        return QStringLiteral("--saida só vale com --formato xlsx");
    return std::nullopt;
}

int verboPedidos(const ContextoVerbo& c)
{
    const ListaPedidos qual = *lista(c.opcoes.valor("lista"));
    const QString comoSai = c.opcoes.valor("formato");
    const Result linhas = abreListaPedidos(c.db, qual, { c.empresa, c.periodo->inicio, c.periodo->fim });
    if (comoSai == QLatin1String("csv"))
        return escreveSaida(textoCsv(linhas));

    // What the window shows of the same list.
    ModeloGrade modelo(colunasDaLista(qual), QLocale(QLocale::Portuguese, QLocale::Brazil));
    modelo.carrega(linhas);
    if (comoSai == QLatin1String("tabela"))
        return escreveSaida(textoTabelaGrade(modelo, larguraTerminal()));
    const QString planilha = c.opcoes.valor("saida");
    gravaPlanilhaGrade(modelo, planilha);
    return escreveSaida(
        QStringLiteral("Planilha gravada: %1 (%2 %3)\n")
            .arg(planilha)
            .arg(modelo.totalLinhas())
            .arg(modelo.totalLinhas() == 1 ? QStringLiteral("pedido") : QStringLiteral("pedidos")));
}

} // namespace rot::cli
