/*
 * Prepares a fake Ravex integration for tests on two sides. The database side inserts the API and
 * its resources and links them to a company, with the URL aimed at the simulator. The HTTP side
 * turns test routes into JSON bodies and registers them on that simulator as GET responses.
 */
#include "monitoring/RotasRavex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rot::test
{

// Both rows get the same ponteiro, while caminhoRotas affects only obterRotas; the items path is
// fixed, with :id_rota kept as literal text inside the SQL string.
void recursosRotasRavex(Database& db, qlonglong api, const QVariant& ponteiro, const QString& caminhoRotas)
{
    db.exec(QStringLiteral("INSERT INTO NORAX_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_API, NOME_RECURSO,"
                           " STORED_PROCEDURE, PONTEIRO_INTEGRACAO) VALUES\n"
                           " (:api, 'obterRotas', :rotas, :ponteiro),\n"
                           " (:api, 'obterItensRota', '/roteirizacao/rotas/:id_rota/itens', :ponteiro)"),
        { { "api", api }, { "rotas", caminhoRotas }, { "ponteiro", ponteiro } });
}

void apiRavexDaEmpresa(Database& db, qlonglong api, const SimuladorServicos& simulador, int empresa)
{
    db.exec(QStringLiteral("INSERT INTO NORAX_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, USUARIO, SENHA, URL)"
                           " VALUES (:api, 'Ravex', 'distribuidora', 'api-ravex', :url)"),
        { { "api", api }, { "url", simulador.base(QStringLiteral("ravex")) + QStringLiteral("/ravex/api") } });
    db.exec(QStringLiteral("INSERT INTO NORAX_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_API, NOME_RECURSO,"
                           " STORED_PROCEDURE, PONTEIRO_INTEGRACAO) VALUES (:api, 'Authenticate', '/token', NULL)"),
        { { "api", api } });
    recursosRotasRavex(db, api, QStringLiteral("10/03/2026 08:00:00"));
    // This only updates, so a company without a PARAMETROS row stays unlinked even though the API
    // rows were inserted.
    db.exec(QStringLiteral("UPDATE NORAX_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'X', ID_API_RAVEX = :api"
                           " WHERE CODIGO_EMPRESA = :empresa"),
        { { "api", api }, { "empresa", empresa } });
}

namespace
{

// An empty list still gives a successful answer, with data as [].
QByteArray resposta(const QJsonArray& dados)
{
    return QJsonDocument(QJsonObject { { "success", true }, { "data", dados } }).toJson(QJsonDocument::Compact);
}

} // namespace

QByteArray corpoRotas(const QList<RotaTeste>& rotas)
{
    QJsonArray dados;
    for (const RotaTeste& r : rotas)
        dados.append(QJsonObject { { "id", r.id }, { "distanciaAjustadaemMetros", QJsonValue::fromVariant(r.metros) },
            { "veiculo", QJsonObject { { "Placa", r.placa } } } });
    return resposta(dados);
}

QByteArray corpoItens(const RotaTeste& rota)
{
    QJsonArray dados;
    int n = 0;
    // Item ids come from position, restarting at 1 for each route: route 7 with two items gives
    // 7-1 and 7-2. A null ordem keeps the ordemCarregamento key with a JSON null.
    for (const ItemRotaTeste& i : rota.itens)
        dados.append(QJsonObject { { "id", QStringLiteral("%1-%2").arg(rota.id).arg(++n) },
            { "pedido",
                QJsonObject { { "numero", QJsonValue::fromVariant(i.pedido) },
                    { "ordemCarregamento", i.ordem.isNull() ? QJsonValue() : QJsonValue::fromVariant(i.ordem) } } } });
    return resposta(dados);
}

// caminho changes only where the list is served; item paths are built from kCaminhoRotas, so route
// 7 answers at kCaminhoRotas plus /7/itens. An empty list registers just the list response.
void defineRotas(SimuladorServicos& simulador, const QList<RotaTeste>& rotas, const QString& caminho)
{
    const QString ravex = QStringLiteral("ravex");
    simulador.defineRespostaMonitoramento(ravex, "GET", caminho, 200, corpoRotas(rotas));
    for (const RotaTeste& r : rotas)
        simulador.defineRespostaMonitoramento(
            ravex, "GET", kCaminhoRotas + u'/' + r.id + QStringLiteral("/itens"), 200, corpoItens(r));
}

} // namespace rot::test
