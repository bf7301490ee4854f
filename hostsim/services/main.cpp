// norax-servicos: the outside services of the system, simulated on loopback for the tests
// and the demo. Prints "<service> http://127.0.0.1:<port>" per service, the control
// address, and "pronto" once everything listens.
#include "ServidorControle.h"
#include "Simulador.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QCoreApplication>

// Exits with 2 for a bad control port, 1 when the simulation cannot start, and otherwise with the
// event loop's result.
int main(int argc, char** argv)
{
    // Must exist before the parser reads the arguments and before any listener is created.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("norax-servicos"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simula os serviços externos (gerenciador de NF-e, Visilog, Ravex, Trafegus, PathFind) "
        "em 127.0.0.1, cada um na sua porta, com uma porta de controle."));
    parser.addHelpOption();
    const QCommandLineOption cenario(QStringLiteral("cenario"),
        QStringLiteral("Pasta do cenário (cenario.json e uma pasta por serviço)."), QStringLiteral("PASTA"));
    const QCommandLineOption portasLivres(QStringLiteral("portas-livres"),
        QStringLiteral("Cada serviço e o controle escutam numa porta livre em vez da padrão."));
    const QCommandLineOption controle(QStringLiteral("controle"),
        QStringLiteral("Porta de controle (padrão 18089; com --portas-livres, uma livre)."),
        QStringLiteral("PORTA"));
    parser.addOptions({ cenario, portasLivres, controle });
    // Answers --help and rejects unknown options by itself, ending the program without returning
    // here.
    parser.process(app);

    servicos::Simulador::Opcoes opcoes;
    opcoes.cenario = parser.value(cenario);
    opcoes.portasLivres = parser.isSet(portasLivres);
    // When the option is absent portaControle stays -1, and Simulador picks the port.
    if (parser.isSet(controle)) {
        bool ok = false;
        const uint porta = parser.value(controle).toUInt(&ok);
        // The upper limit matters because Simulador narrows the value to 16 bits, where 65536
        // would become 0. Negative or non-numeric text already fails in toUInt.
        if (!ok || porta > 65535) {
            std::fprintf(stderr, "norax-servicos: porta de controle inválida: %s\n",
                qPrintable(parser.value(controle)));
            return 2;
        }
        opcoes.portaControle = int(porta);
    }

    // Declared outside the try so that it lives through app.exec(), and after app so that it is
    // destroyed first.
    std::unique_ptr<servicos::Simulador> simulador;
    try {
        simulador = std::make_unique<servicos::Simulador>(opcoes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "norax-servicos: %s\n", e.what());
        return 1;
    }

    // Reached only when the constructor succeeded, so each address printed is already listening.
    for (const auto& s : simulador->servidores())
        std::printf("%s %s\n", qPrintable(s->servico().nome()), qPrintable(s->base()));
    std::printf("controle %s\npronto\n", qPrintable(simulador->controle().base()));
    // Output to a pipe is buffered and exec() does not return while serving, so without the flush
    // a waiting test might never see "pronto".
    std::fflush(stdout);
    return app.exec();
}
