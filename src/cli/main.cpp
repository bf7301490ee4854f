// roteirizacao-cli: the console's operations without a window, for scheduled
// integrations and end-to-end runs. `roteirizacao-cli VERBO [opções]`.
#include "cli/Verbos.h"
#include "common/Error.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

using namespace rot::cli;

namespace {

const Verbo kVerbos[] = {
    { "pedidos", "lista os pedidos pendentes, inconsistentes ou enviados de um período", &verboPedidos },
};

void ajuda(QTextStream& out)
{
    out << "Uso: roteirizacao-cli VERBO [opções]\n\nVerbos:\n";
    for (const Verbo& v : kVerbos)
        out << "  " << QString::fromUtf8(v.nome).leftJustified(14) << QString::fromUtf8(v.resumo) << '\n';
    out << "\n\"roteirizacao-cli VERBO --help\" mostra as opções de cada verbo.\n"
           "A conexão usa as variáveis PG* do libpq ou a opção --dsn.\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("roteirizacao-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        ajuda(err);
        return SaidaArgumentos;
    }
    const QString verbo = args.at(1);
    if (verbo == QLatin1String("--help") || verbo == QLatin1String("-h") || verbo == QLatin1String("ajuda")) {
        ajuda(out);
        return SaidaOk;
    }
    for (const Verbo& v : kVerbos) {
        if (verbo != QLatin1String(v.nome))
            continue;
        QStringList resto = args.mid(2);
        resto.prepend(QStringLiteral("roteirizacao-cli ") + verbo);
        try {
            return v.executa(resto);
        } catch (const rot::Error& e) {
            err << "Erro: " << e.message() << '\n';
            return SaidaFalha;
        } catch (const std::exception& e) {
            err << "Erro: " << e.what() << '\n';
            return SaidaFalha;
        }
    }
    err << "Verbo desconhecido: " << verbo << "\n\n";
    ajuda(err);
    return SaidaArgumentos;
}
