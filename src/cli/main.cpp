// roteirizacao-cli: the console's operations without a window, for scheduled
// integrations and end-to-end runs. `roteirizacao-cli VERBO [opções]`: the verb is looked
// up in the table of verbs and run; what it throws becomes "Erro: …" here.
#include "cli/AjudaCli.h"
#include "cli/ExecucaoVerbo.h"
#include "cli/Saida.h"
#include "cli/TabelaVerbos.h"
#include "common/CausaEmPortugues.h"
#include "common/Configuracao.h"
#include "common/Error.h"
#include "common/SegredosConfiguracao.h"

#include <csignal>
#include <QCoreApplication>
#include <QTextStream>

using namespace rot::cli;

namespace
{

void ajuda(QTextStream& out)
{
    out << textoAjudaGeral();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("roteirizacao-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    // A closed pipe is an error to report, not a signal that ends the program silently.
    std::signal(SIGPIPE, SIG_IGN);
    QStringList args = QCoreApplication::arguments();
    const bool detalhes = args.removeAll(QStringLiteral("--detalhes")) > 0;
    if (args.size() < 2) {
        ajuda(err);
        return SaidaArgumentos;
    }
    const QString verbo = args.at(1);
    if (verbo == QLatin1String("--help") || verbo == QLatin1String("-h") || verbo == QLatin1String("ajuda")) {
        ajuda(out);
        return SaidaOk;
    }
    const DefinicaoVerbo* definicao = procuraVerbo(verbo);
    if (!definicao) {
        err << "Verbo desconhecido: " << verbo << "\n\n";
        ajuda(err);
        return SaidaArgumentos;
    }
    // A password that every user of the machine can read is refused before anything runs.
    const bool soAjuda = args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
    if (const std::optional<QString> recusa
        = soAjuda ? std::nullopt : rot::recusaArquivoConfiguracao(rot::arquivoConfiguracao())) {
        err << "Erro: " << *recusa << '\n';
        return SaidaFalha;
    }
    QStringList resto = args.mid(2);
    resto.prepend(QStringLiteral("roteirizacao-cli ") + verbo);
    try {
        return executaVerbo(*definicao, resto);
    } catch (const rot::Error& e) {
        // In Portuguese; the details keep the cause as it came and where it happened.
        err << "Erro: " << rot::causaEmPortugues(e.message()) << '\n';
        if (detalhes) {
            if (const QString original = rot::originalDaCausa(e.message()); !original.isEmpty())
                err << "Detalhes: " << original << '\n';
            if (!e.context().isEmpty())
                err << "Detalhes: " << e.context() << '\n';
        }
        return SaidaFalha;
    } catch (const std::exception& e) {
        const QString mensagem = QString::fromUtf8(e.what());
        err << "Erro: " << rot::causaEmPortugues(mensagem) << '\n';
        if (detalhes && !rot::originalDaCausa(mensagem).isEmpty())
            err << "Detalhes: " << mensagem << '\n';
        return SaidaFalha;
    }
}
