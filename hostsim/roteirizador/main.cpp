// norax-roteirizador: the stand-in route planner of the demo and the end-to-end tests.
//   norax-roteirizador --formato pathfind|roadnet|visilog (--pasta DIR | --pedidos FILE)
//                      [--clientes FILE] [--placas P1,P2] [--paradas N] [--data YYYY-MM-DD]
//                      [--saida FILE | --publica URL]
//   norax-roteirizador --formato ravex --servicos URL --placas P1,P2 [--paradas N]
// With --pasta it reads the newest files the export wrote there (REMESSA_PEDIDO-*,
// REMESSA_CLIENTE-*, REMESSA_VEICULO-* for PathFind; Pedido-* for Roadnet; the orders
// workbook PED*.xls for Visilog). Without --placas the plates come from the vehicle file.
// The answer goes to --saida (replaced whole), is PUT to --publica (the simulated route
// service's control address, e.g. http://127.0.0.1:18089/visilog/rotas) or goes to
// standard output. Ravex receives its orders through its API: the planner reads them from
// the simulator's request log (--servicos, its control address) and defines the answers of
// the route resources there.
#include "Planejamento.h"
#include "PlanilhaPedidos.h"
#include "RotasRavex.h"

#include <cstdio>
#include <memory>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <stdexcept>

using namespace roteirizador;

namespace
{

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(caminho, f.errorString()).toStdString());
    return f.readAll();
}

// The newest file of the folder matching one of the patterns; empty when none.
QString maisRecente(const QString& pasta, const QStringList& padroes)
{
    const QFileInfoList achados = QDir(pasta).entryInfoList(padroes, QDir::Files, QDir::Time);
    return achados.isEmpty() ? QString() : achados.first().filePath();
}

// The newest text file of the folder whose name starts with `base` + "-".
QString maisRecente(const QString& pasta, const QString& base)
{
    return maisRecente(pasta, { base + QStringLiteral("-*.txt"), base + QStringLiteral("-*.TXT") });
}

// One exchange with the simulator's control port; its answer's body.
QByteArray troca(const QByteArray& metodo, const QString& url, const QByteArray& corpo = {})
{
    QNetworkAccessManager rede;
    QNetworkRequest pedido { QUrl(url) };
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/plain; charset=utf-8"));
    pedido.setTransferTimeout(10000);
    std::unique_ptr<QNetworkReply> resposta(rede.sendCustomRequest(pedido, metodo, corpo));
    QEventLoop espera;
    QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    espera.exec();
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (resposta->error() != QNetworkReply::NoError || status / 100 != 2)
        throw std::runtime_error(QStringLiteral("%1: %2").arg(url, resposta->errorString()).toStdString());
    return resposta->readAll();
}

void publica(const QString& url, const QByteArray& bytes)
{
    troca("PUT", url, bytes);
}

// Ravex: the orders sent through its API become routes its route resources answer with.
int roteirizaRavex(const QString& servicos, const Plano& plano)
{
    const QList<PedidoPlanejado> pedidos
        = lePedidosEnviadosRavex(troca("GET", servicos + QStringLiteral("/requisicoes/ravex")));
    const auto rotas = planeja(pedidos, plano);
    // Route ids the company never saw: a route already imported is not imported again.
    const QString prefixo
        = QStringLiteral("rota-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const auto define = [&](const QString& caminho, const QJsonObject& corpo) {
        publica(servicos + QStringLiteral("/ravex/resposta"),
            QJsonDocument(QJsonObject { { "metodo", "GET" }, { "caminho", caminho }, { "status", 200 },
                              { "corpo", corpo } })
                .toJson(QJsonDocument::Compact));
    };
    define(QStringLiteral("/ravex/api/roteirizacao/rotas"), rotasRavex(rotas, plano, prefixo));
    for (int r = 0; r < rotas.size(); ++r)
        define(QStringLiteral("/ravex/api/roteirizacao/rotas/%1-%2/itens").arg(prefixo).arg(r + 1),
            itensRotaRavex(rotas[r]));
    std::fprintf(stderr, "norax-roteirizador: %lld pedidos enviados ao Ravex em %lld rotas\n",
        qlonglong(pedidos.size()), qlonglong(rotas.size()));
    return 0;
}

void grava(const QString& caminho, const QByteArray& bytes)
{
    if (caminho.isEmpty()) {
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
            throw std::runtime_error("falha ao escrever na saída padrão");
        return;
    }
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(caminho, f.errorString()).toStdString());
}

int executa(const QCommandLineParser& args)
{
    const QString formato = args.value("formato");
    if (formato == u"ravex") {
        if (!args.isSet("servicos") || !args.isSet("placas"))
            throw std::invalid_argument("o Ravex precisa de --servicos e --placas");
        Plano plano;
        plano.paradasPorRota = args.value("paradas").toInt();
        plano.placas = args.value("placas").split(u',', Qt::SkipEmptyParts);
        return roteirizaRavex(args.value("servicos"), plano);
    }
    if (formato != u"pathfind" && formato != u"roadnet" && formato != u"visilog")
        throw std::invalid_argument("--formato deve ser pathfind, roadnet, visilog ou ravex");
    const bool pathfind = formato == u"pathfind";
    const bool visilog = formato == u"visilog";
    const QString pasta = args.value("pasta");

    QString arquivoPedidos = args.value("pedidos");
    if (arquivoPedidos.isEmpty() && !pasta.isEmpty())
        arquivoPedidos = visilog
            ? maisRecente(pasta, QStringList { QStringLiteral("PED*.xls") })
            : maisRecente(pasta, pathfind ? QStringLiteral("REMESSA_PEDIDO") : QStringLiteral("Pedido"));
    if (arquivoPedidos.isEmpty())
        throw std::invalid_argument("nenhum arquivo de pedidos (--pedidos ou --pasta)");
    QList<PedidoPlanejado> pedidos = visilog ? lePedidosPlanilhaVisilog(arquivoPedidos)
        : pathfind                           ? lePedidosRemessa(le(arquivoPedidos))
                                             : lePedidosRoadnet(le(arquivoPedidos));

    if (pathfind) {
        QString clientes = args.value("clientes");
        if (clientes.isEmpty() && !pasta.isEmpty())
            clientes = maisRecente(pasta, QStringLiteral("REMESSA_CLIENTE"));
        if (!clientes.isEmpty()) {
            const Coordenadas c = leCoordenadasRemessa(le(clientes));
            for (PedidoPlanejado& p : pedidos)
                if (const auto it = c.find(p.cliente); it != c.end())
                    std::tie(p.latitude, p.longitude) = std::pair(it->first, it->second);
        }
    }

    Plano plano;
    plano.paradasPorRota = args.value("paradas").toInt();
    plano.data = args.isSet("data") ? args.value("data") : QDate::currentDate().toString(Qt::ISODate);
    if (args.isSet("placas"))
        plano.placas = args.value("placas").split(u',', Qt::SkipEmptyParts);
    else if (const QString veiculos
             = pasta.isEmpty() ? QString() : maisRecente(pasta, QStringLiteral("REMESSA_VEICULO"));
             !veiculos.isEmpty())
        plano.placas = lePlacasRemessa(le(veiculos));

    const auto rotas = planeja(pedidos, plano);
    const QByteArray resposta = visilog ? rotasVisilog(rotas, plano)
        : pathfind                      ? retornoPathFind(rotas, plano)
                                        : retornoRoadnet(rotas, plano);
    if (args.isSet("publica"))
        publica(args.value("publica"), resposta);
    else
        grava(args.value("saida"), resposta);
    std::fprintf(stderr, "norax-roteirizador: %lld pedidos de %s em %lld rotas\n", qlonglong(pedidos.size()),
        qPrintable(QDir::toNativeSeparators(arquivoPedidos)), qlonglong(rotas.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription("Roteirizador simulado: rotas planejadas a partir dos arquivos enviados.");
    args.addHelpOption();
    args.addOptions({
        { "formato", "pathfind, roadnet, visilog ou ravex.", "formato" },
        { "servicos", "Endereço de controle do simulador dos serviços (Ravex).", "url" },
        { "pasta", "Pasta de exportação (arquivos mais recentes).", "pasta" },
        { "pedidos", "Arquivo de pedidos.", "arquivo" },
        { "clientes", "Arquivo de clientes (coordenadas, PathFind).", "arquivo" },
        { "placas", "Placas das rotas, separadas por vírgula.", "placas" },
        { "paradas", "Paradas por rota.", "n", "8" },
        { "data", "Data das rotas (Roadnet), AAAA-MM-DD.", "data" },
        { "saida", "Arquivo de retorno a gravar.", "arquivo" },
        { "publica", "Endereço de controle do serviço simulado que recebe as rotas (PUT).", "url" },
    });
    args.process(app);
    try {
        return executa(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "norax-roteirizador: %s\n", e.what());
        return 1;
    }
}
