#include "RotasRavex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <stdexcept>

namespace roteirizador
{

QList<PedidoPlanejado> lePedidosEnviadosRavex(const QByteArray& registroJson)
{
    const QJsonDocument doc = QJsonDocument::fromJson(registroJson);
    if (!doc.isArray())
        throw std::runtime_error("o registro de requisições do Ravex não é uma lista JSON");
    QList<PedidoPlanejado> pedidos;
    QSet<qlonglong> vistos;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject r = v.toObject();
        if (r.value("metodo").toString() != u"POST" || !r.value("caminho").toString().endsWith(u"/pedidos"))
            continue;
        const QJsonObject corpo = QJsonDocument::fromJson(r.value("corpo").toString().toUtf8()).object();
        bool ok = false;
        const qlonglong numero = corpo.value("numero").toVariant().toString().toLongLong(&ok);
        if (ok && !vistos.contains(numero)) {
            vistos.insert(numero);
            pedidos.append(PedidoPlanejado { numero, 0, {}, {} });
        }
    }
    return pedidos;
}

QJsonObject rotasRavex(const QList<QList<PedidoPlanejado>>& rotas, const Plano& plano, const QString& prefixo)
{
    QJsonArray data;
    for (int r = 0; r < rotas.size(); ++r)
        data.append(QJsonObject {
            { "id", QStringLiteral("%1-%2").arg(prefixo).arg(r + 1) },
            { "descricao", QStringLiteral("Rota %1").arg(r + 1) },
            // The same believable distance as the file planners: 20 km plus 12.5 km a stop.
            { "distanciaAjustadaemMetros", 20000 + 12500 * int(rotas[r].size()) },
            { "veiculo", QJsonObject { { "Placa", plano.placas[r % plano.placas.size()] } } },
        });
    return { { "success", true }, { "data", data } };
}

QJsonObject itensRotaRavex(const QList<PedidoPlanejado>& rota)
{
    QJsonArray data;
    for (int i = 0; i < rota.size(); ++i)
        data.append(QJsonObject { { "id", i + 1 },
            { "pedido",
                QJsonObject {
                    { "numero", rota[i].pedido }, { "ordemCarregamento", int(rota.size() - i) } } } });
    return { { "success", true }, { "data", data } };
}

} // namespace roteirizador
