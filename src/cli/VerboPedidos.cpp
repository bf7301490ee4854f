// `pedidos`: one of the console's order lists of a company and period, as CSV or as a table.
#include "cli/Listagem.h"
#include "cli/Verbos.h"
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
    return confereFormato(opcoes);
}

int verboPedidos(const ContextoVerbo& c)
{
    const ListaPedidos qual = *lista(c.opcoes.valor("lista"));
    const Result linhas = abreListaPedidos(c.db, qual, { c.empresa, c.periodo->inicio, c.periodo->fim });
    // For people, what the window shows of the same list.
    return escreveListagem(
        c.opcoes, linhas, colunasDaLista(qual), { QStringLiteral("pedido"), QStringLiteral("pedidos") });
}

} // namespace rot::cli
