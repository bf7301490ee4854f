// libFuzzer target of Visilog's reply: the SOAP envelope of getRotasPer and the JSON of
// routes it carries. Every input is read both ways: as the envelope (and, when accepted,
// its result as the routes) and as the routes' JSON itself. Besides "no crash":
//   - what is accepted reads the same a second time;
//   - an envelope with a document type declaration is refused;
//   - every order and route code read is the whole JSON number of its member (checked
//     against an independent reading of the JSON), and every route and order is kept;
//   - a refusal of the routes says it is Visilog's reply that could not be imported;
//   - a reply that says "no routes" reads as no routes.
#include "common/Error.h"
#include "import/RespostaVisilog.h"
#include "import/visilog/EnvelopeSoap.h"
#include "import/visilog/VisiLog_Rotas_PRO_WSSoap.h"
#include "support/fuzz/Propriedade.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace rot::retorno;
using rot::fuzz::exige;

namespace
{

std::optional<QList<RotaRetorno>> leRotas(const QString& json, QString* mensagem = nullptr)
{
    try {
        return leRespostaVisilog(json).rotas;
    } catch (const rot::Error& e) {
        if (mensagem)
            *mensagem = e.message();
        return std::nullopt;
    }
}

bool iguais(const QList<RotaRetorno>& a, const QList<RotaRetorno>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].placa != b[i].placa || a[i].codigo != b[i].codigo
            || a[i].paradas.size() != b[i].paradas.size())
            return false;
        for (qsizetype j = 0; j < a[i].paradas.size(); ++j) {
            const ParadaRetorno& x = a[i].paradas[j];
            const ParadaRetorno& y = b[i].paradas[j];
            if (x.pedido != y.pedido || !(x.ordemCarregamento == y.ordemCarregamento)
                || x.rotaVisilog != y.rotaVisilog)
                return false;
        }
    }
    return true;
}

// The member as the JSON holds it names exactly the whole number read.
bool mesmoInteiro(const QJsonValue& membro, qlonglong lido)
{
    return membro.isDouble() && membro.toDouble() == double(lido);
}

void confereRotas(const QString& json)
{
    QString mensagem;
    const std::optional<QList<RotaRetorno>> rotas = leRotas(json, &mensagem);
    if (semRotasVisilog(json))
        exige(rotas && rotas->isEmpty(), "\"sem rotas\" lê nenhuma rota");
    if (!rotas) {
        exige(mensagem.startsWith(QStringLiteral("A resposta do Visilog não pôde ser importada: ")),
            "a recusa diz que é a resposta do Visilog");
        return;
    }
    const std::optional<QList<RotaRetorno>> denovo = leRotas(json);
    exige(denovo && iguais(*rotas, *denovo), "a segunda leitura dá o mesmo");
    const QJsonArray lista = QJsonDocument::fromJson(json.toUtf8()).array();
    exige(lista.size() == rotas->size(), "cada rota da lista é lida");
    for (qsizetype i = 0; i < rotas->size(); ++i) {
        const RotaRetorno& rota = rotas->at(i);
        const QJsonObject objeto = lista[i].toObject();
        exige(rota.placa == objeto.value(QLatin1String("ROT_PLACA")).toString(), "a placa é a do membro");
        if (rota.placa.trimmed().isEmpty()) {
            exige(rota.paradas.isEmpty(), "rota sem placa não traz pedidos");
            continue;
        }
        const QJsonArray pedidos = objeto.value(QLatin1String("ROT_LISTPED")).toArray();
        exige(pedidos.size() == rota.paradas.size(), "cada pedido da rota é lido");
        for (qsizetype j = 0; j < pedidos.size(); ++j) {
            const QJsonObject pedido = pedidos[j].toObject();
            exige(mesmoInteiro(pedido.value(QLatin1String("PED_DOC")), rota.paradas[j].pedido),
                "PED_DOC é o número inteiro do membro");
            exige(rota.paradas[j].rotaVisilog
                    && mesmoInteiro(pedido.value(QLatin1String("PED_ROTA")), *rota.paradas[j].rotaVisilog),
                "PED_ROTA é o número inteiro do membro");
        }
    }
}

void confereEnvelope(const QByteArray& bytes)
{
    const QString ns = QString::fromLatin1(rot::visilog::kEspacoNomes);
    const QString operacao = QStringLiteral("getRotasPer");
    std::optional<QString> resultado;
    try {
        resultado = rot::soap::leResultado(ns, operacao, bytes);
    } catch (const rot::Error&) {
        return;
    }
    exige(!bytes.contains("<!DOCTYPE"), "um envelope com DTD é recusado");
    exige(rot::soap::leResultado(ns, operacao, bytes) == *resultado, "a segunda leitura dá o mesmo");
    confereRotas(*resultado);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    confereEnvelope(bytes);
    confereRotas(QString::fromUtf8(bytes));
    return 0;
}
