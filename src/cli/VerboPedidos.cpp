// `pedidos`: one of the console's order lists of a company and period, as CSV or as a table.
#include "cli/ConexaoCli.h"
#include "cli/SaidaTabular.h"
#include "cli/Verbos.h"
#include "console/ListasPedidos.h"

#include <QCommandLineParser>
#include <QDate>
#include <QTextStream>
#include <cstdio>
#include <optional>

namespace rot::cli {

namespace {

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

} // namespace

int verboPedidos(const QStringList& argumentos)
{
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lista os pedidos de uma empresa e período, como a console."));
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") },
                                  QStringLiteral("Mostra esta ajuda."));
    const QCommandLineOption empresa(QStringLiteral("empresa"), QStringLiteral("Código da empresa."), QStringLiteral("N"));
    const QCommandLineOption nomeLista(QStringLiteral("lista"), QStringLiteral("pendentes, inconsistentes ou enviados."),
                                       QStringLiteral("LISTA"));
    const QCommandLineOption de(QStringLiteral("de"), QStringLiteral("Início do período (AAAA-MM-DD)."),
                                QStringLiteral("DATA"));
    const QCommandLineOption ate(QStringLiteral("ate"), QStringLiteral("Fim do período, incluído (AAAA-MM-DD)."),
                                 QStringLiteral("DATA"));
    const QCommandLineOption formato(QStringLiteral("formato"), QStringLiteral("csv (padrão) ou tabela."),
                                     QStringLiteral("FORMATO"), QStringLiteral("csv"));
    const QCommandLineOption dsn(QStringLiteral("dsn"),
                                 QStringLiteral("Conexão do libpq (sem ela, as variáveis PG*)."), QStringLiteral("CONNINFO"));
    parser.addOptions({ help, empresa, nomeLista, de, ate, formato, dsn });

    const auto recusa = [&](const QString& motivo) {
        err << argumentos.value(0) << ": " << motivo << "\nUse --help para ver as opções.\n";
        return int(SaidaArgumentos);
    };
    if (!parser.parse(argumentos))
        return recusa(parser.errorText());
    if (parser.isSet(help)) {
        out << parser.helpText();
        return SaidaOk;
    }
    if (!parser.positionalArguments().isEmpty())
        return recusa(QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().join(u' ')));
    for (const QCommandLineOption* obrigatoria : { &empresa, &nomeLista, &de, &ate })
        if (!parser.isSet(*obrigatoria))
            return recusa(QStringLiteral("falta a opção --%1").arg(obrigatoria->names().constFirst()));

    bool ok = false;
    const qlonglong codigoEmpresa = parser.value(empresa).toLongLong(&ok);
    if (!ok || codigoEmpresa <= 0)
        return recusa(QStringLiteral("--empresa deve ser um código de empresa: %1").arg(parser.value(empresa)));
    const std::optional<ListaPedidos> qual = lista(parser.value(nomeLista));
    if (!qual)
        return recusa(QStringLiteral("--lista deve ser pendentes, inconsistentes ou enviados: %1").arg(parser.value(nomeLista)));
    const QDate inicio = QDate::fromString(parser.value(de), Qt::ISODate);
    const QDate fim = QDate::fromString(parser.value(ate), Qt::ISODate);
    if (!inicio.isValid())
        return recusa(QStringLiteral("--de não é uma data AAAA-MM-DD: %1").arg(parser.value(de)));
    if (!fim.isValid())
        return recusa(QStringLiteral("--ate não é uma data AAAA-MM-DD: %1").arg(parser.value(ate)));
    const QString comoSai = parser.value(formato);
    if (comoSai != QLatin1String("csv") && comoSai != QLatin1String("tabela"))
        return recusa(QStringLiteral("--formato deve ser csv ou tabela: %1").arg(comoSai));

    const std::unique_ptr<Database> db = abreConexao(parser.value(dsn), codigoEmpresa);
    const Result linhas = abreListaPedidos(*db, *qual, { codigoEmpresa, inicio, fim });
    out << (comoSai == QLatin1String("csv") ? textoCsv(linhas) : textoTabela(linhas));
    out.flush();
    return out.status() == QTextStream::Ok ? int(SaidaOk) : int(SaidaFalha);
}

} // namespace rot::cli
