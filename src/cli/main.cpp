// roteirizacao-cli: the console's operations without a window, for scheduled
// integrations and end-to-end runs. `roteirizacao-cli VERBO [opções]`.
#include "cli/Verbos.h"
#include "common/Error.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <QCoreApplication>
#include <QTextStream>

using namespace rot::cli;

namespace
{

const Verbo kVerbos[] = {
    { "pedidos", "lista os pedidos pendentes, inconsistentes ou enviados de um período", &verboPedidos },
    { "sefaz", "consulta na Sefaz os clientes dos pedidos pendentes, como antes de gerar", &verboSefaz },
    { "gerar", "gera os arquivos do roteirizador para os pedidos e os registra como enviados", &verboGerar },
    { "carga", "gera a carga inicial de produtos, veículos ou clientes", &verboCarga },
    { "retorno", "processa o retorno do roteirizador (Roadnet, PathFind, Visilog, Ravex 2.0)",
        &verboRetorno },
    { "roteirizados", "lista as importações de retorno de um período", &verboRoteirizados },
    { "detalhes", "mostra os romaneios e os pedidos de uma importação de retorno", &verboDetalhes },
    { "desfazer", "desfaz uma importação de retorno (--previa mostra o que seria desfeito)", &verboDesfazer },
    { "arquivo", "grava o arquivo de retorno guardado com uma importação", &verboArquivo },
    { "viagem", "envia, resolve ou cancela a viagem de um romaneio no monitoramento", &verboViagem },
    { "enviar-pedido", "envia pedidos ao monitoramento de viagens (Ravex), como \"Enviar\"",
        &verboEnviarPedido },
};

void ajuda(QTextStream& out)
{
    out << "Uso: roteirizacao-cli VERBO [opções] [--detalhes]\n\nVerbos:\n";
    for (const Verbo& v : kVerbos)
        out << "  " << QString::fromUtf8(v.nome).leftJustified(14) << QString::fromUtf8(v.resumo) << '\n';
    out << "\n\"roteirizacao-cli VERBO --help\" mostra as opções de cada verbo.\n"
           "A conexão usa as variáveis PG* do libpq ou a opção --dsn.\n"
           "--detalhes acrescenta às mensagens de erro as informações técnicas (o comando SQL e onde "
           "falhou).\n";
}

} // namespace

namespace rot::cli
{

int escreveSaida(const QString& texto)
{
    const QByteArray bytes = texto.toUtf8();
    const size_t escritos = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    const bool ok = escritos == size_t(bytes.size()) && std::fflush(stdout) == 0;
    if (!ok) {
        const int codigo = errno;
        std::fprintf(stderr, "Erro: não foi possível escrever a saída: %s\n", std::strerror(codigo));
        return SaidaFalha;
    }
    return SaidaOk;
}

} // namespace rot::cli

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
    for (const Verbo& v : kVerbos) {
        if (verbo != QLatin1String(v.nome))
            continue;
        QStringList resto = args.mid(2);
        resto.prepend(QStringLiteral("roteirizacao-cli ") + verbo);
        try {
            return v.executa(resto);
        } catch (const rot::Error& e) {
            err << "Erro: " << e.message() << '\n';
            if (detalhes && !e.context().isEmpty())
                err << "Detalhes: " << e.context() << '\n';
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
