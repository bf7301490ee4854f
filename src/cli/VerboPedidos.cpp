// `pedidos`: one of the console's order lists of a company and period, as CSV or as a table.
#include "cli/ConexaoCli.h"
#include "cli/Opcoes.h"
#include "cli/SaidaGrade.h"
#include "cli/SaidaTabular.h"
#include "cli/Verbos.h"
#include "common/ModeloGrade.h"
#include "console/ColunasConsole.h"
#include "console/ListasPedidos.h"

#include <cstdio>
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

int verboPedidos(const QStringList& argumentos)
{
    QTextStream err(stderr);

    Opcoes opcoes(argumentos.value(0),
        QStringLiteral("Lista os pedidos de uma empresa e período, como a console."),
        { opcaoEmpresa(),
            { .nome = "lista",
                .valor = "LISTA",
                .descricao = "pendentes, inconsistentes ou enviados.",
                .obrigatoria = true },
            opcaoDe(), opcaoAte(),
            { .nome = "formato",
                .valor = "FORMATO",
                .descricao = "csv (para outros programas: RFC 4180, UTF-8, todas as colunas da lista, datas "
                             "AAAA-MM-DD, ponto decimal), tabela (para pessoas: as colunas e os formatos da "
                             "janela, na largura do terminal) ou xlsx (a planilha de conferência da janela, "
                             "em --saida).",
                .padrao = "csv" },
            { .nome = "saida",
                .valor = "ARQUIVO",
                .descricao = "Arquivo da planilha (.xlsx ou .xls) do formato xlsx." },
            opcaoDsn() });

    if (const std::optional<int> saida = leArgumentos(opcoes, argumentos))
        return *saida;
    const auto recusa = [&](const QString& motivo) { return recusaArgumentos(argumentos.value(0), motivo); };

    QString erro;
    const std::optional<EmpresaPeriodo> periodo = leEmpresaPeriodo(opcoes, erro);
    if (!periodo)
        return recusa(erro);
    const std::optional<ListaPedidos> qual = lista(opcoes.valor("lista"));
    if (!qual)
        return recusa(QStringLiteral("--lista deve ser pendentes, inconsistentes ou enviados: %1")
                          .arg(opcoes.valor("lista")));
    const QString comoSai = opcoes.valor("formato");
    if (comoSai != QLatin1String("csv") && comoSai != QLatin1String("tabela")
        && comoSai != QLatin1String("xlsx"))
        return recusa(QStringLiteral("--formato deve ser csv, tabela ou xlsx: %1").arg(comoSai));
    const bool planilha = comoSai == QLatin1String("xlsx");
    if (planilha && opcoes.valor("saida").isEmpty())
        return recusa(QStringLiteral("o formato xlsx precisa de --saida ARQUIVO"));
    if (!planilha && opcoes.tem("saida"))
        return recusa(QStringLiteral("--saida só vale com --formato xlsx"));

    const std::unique_ptr<Database> db = abreConexao(opcoes.valor("dsn"), periodo->empresa);
    const Result linhas = abreListaPedidos(*db, *qual, { periodo->empresa, periodo->inicio, periodo->fim });
    if (comoSai == QLatin1String("csv"))
        return escreveSaida(textoCsv(linhas));

    // What the window shows of the same list.
    ModeloGrade modelo(colunasDaLista(*qual), QLocale(QLocale::Portuguese, QLocale::Brazil));
    modelo.carrega(linhas);
    if (!planilha)
        return escreveSaida(textoTabelaGrade(modelo, larguraTerminal()));
    gravaPlanilhaGrade(modelo, opcoes.valor("saida"));
    return escreveSaida(
        QStringLiteral("Planilha gravada: %1 (%2 %3)\n")
            .arg(opcoes.valor("saida"))
            .arg(modelo.totalLinhas())
            .arg(modelo.totalLinhas() == 1 ? QStringLiteral("pedido") : QStringLiteral("pedidos")));
}

} // namespace rot::cli
