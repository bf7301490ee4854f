// libFuzzer target of the monitoring services' JSON answers (Ravex, Trafegus, PathFind):
// the answer taken as an object under a status, and the keys the engine looks up in it.
// The first byte picks the status, the rest is the answer. Besides "no crash":
//   - an answer is taken only when it is a JSON object, whatever the status;
//   - a refusal under a status that is not 2xx names that status;
//   - a key found has a value and is in the text; no key is found in a text that is no
//     JSON object; the same lookup twice gives the same.
#include "common/Error.h"
#include "monitoring/CamposJson.h"
#include "monitoring/TextosMonitoramento.h"
#include "support/fuzz/Propriedade.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <QJsonDocument>

using rot::fuzz::exige;
using namespace rot::monitoring;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    if (tamanho == 0)
        return 0;
    static constexpr std::array<int, 6> situacoes { 200, 201, 401, 404, 500, 302 };
    const int status = situacoes[dados[0] % situacoes.size()];
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados) + 1, qsizetype(tamanho) - 1);

    const QJsonDocument documento = QJsonDocument::fromJson(texto.toUtf8());
    bool aceito = true;
    try {
        detalhe::objetoJson(texto, status);
    } catch (const rot::Error& e) {
        aceito = false;
        if (status < 200 || status > 299)
            exige(e.message().contains(QStringLiteral("HTTP %1").arg(status)), "a recusa nomeia o status");
    }
    exige(aceito == documento.isObject(), "só um objeto JSON é aceito");

    static const std::array<QString, 9> chaves { QStringLiteral("token"), QStringLiteral("data"),
        QStringLiteral("id"), QStringLiteral("status"), QStringLiteral("codigo"), QStringLiteral("success"),
        QStringLiteral("idRoute"), QStringLiteral("viag_codigo"), QStringLiteral("message") };
    for (const QString& chave : chaves) {
        const QString valor = getCamposJsonString(texto, chave);
        exige(valor == getCamposJsonString(texto, chave), "a mesma busca dá o mesmo");
        if (valor.isEmpty())
            continue;
        exige(texto.contains(chave, Qt::CaseInsensitive), "a chave achada está no texto");
        exige(!QJsonDocument::fromJson(texto.toUtf8()).isNull(), "só um JSON tem chaves");
    }
    return 0;
}
