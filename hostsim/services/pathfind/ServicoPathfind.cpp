// PathFind (trip release).
//   POST <caminhoToken> (default /pathfind/api/auth/token), JSON {"operationCode",
//   "userCode", "uuid"}: {"token": "..."} for the account of the scenario; 401
//   {"message": ...} otherwise.
// Every other resource answers from the scenario's "respostas" (ravex/ServicoMonitoramento.h)
// to a request carrying "Authorization: Bearer <token>" with a token this instance gave
// out or one listed in "tokens"; without one: 401 {"status": "UNAUTHORIZED", ...}.
//
// Scenario section "pathfind": {"operationCode": "...", "userCode": "...", "uuid": "...",
//   "caminhoToken": "...", "tokens": [...], "respostas": [...]}.
// Control: PUT /pathfind/credenciais {"operationCode", "userCode", "uuid"}, and the answers'.
#include "ravex/ServicoMonitoramento.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace
{

using namespace servicos;

class ServicoPathfind final : public ServicoMonitoramento
{
public:
    ServicoPathfind()
    {
        rotaControle("PUT", "/credenciais", [this](const Requisicao& r) {
            const QJsonObject o = corpoJson(r);
            for (const char* campo : { "operationCode", "userCode", "uuid" }) {
                if (!o.value(QLatin1String(campo)).isString())
                    return Resposta::erroJson(400,
                        QStringLiteral(
                            "corpo: {\"operationCode\": \"...\", \"userCode\": \"...\", \"uuid\": \"...\"}"));
            }
            atual_.operador = o.value("operationCode").toString();
            atual_.usuario = o.value("userCode").toString();
            atual_.uuid = o.value("uuid").toString();
            return Resposta::vazia();
        });
    }

    QString nome() const override { return QStringLiteral("pathfind"); }
    quint16 portaPadrao() const override { return 18084; }

protected:
    void carregaProprio(const QJsonObject& secao) override
    {
        inicial_.operador = secao.value("operationCode").toString(inicial_.operador);
        inicial_.usuario = secao.value("userCode").toString(inicial_.usuario);
        inicial_.uuid = secao.value("uuid").toString(inicial_.uuid);
        caminhoToken_ = secao.value("caminhoToken").toString(caminhoToken_);
        for (const QJsonValue& t : secao.value("tokens").toArray())
            inicial_.tokens.insert(t.toString());
        atual_ = inicial_;
    }
    void reiniciaProprio() override { atual_ = inicial_; }
    void rotasProprias() override
    {
        rota("POST", caminhoToken_, [this](const Requisicao& r) { return token(r); });
    }
    std::optional<Resposta> recusa(const Requisicao& r) const override
    {
        if (atual_.tokens.contains(tokenPortador(r)))
            return std::nullopt;
        return Resposta::json(401, R"({"status":"UNAUTHORIZED","message":"Token inválido ou expirado"})");
    }

private:
    struct Estado {
        QString operador = QStringLiteral("OP-DEMO");
        QString usuario = QStringLiteral("pathfind");
        QString uuid = QStringLiteral("pathfind-demo");
        QSet<QString> tokens;
        int emitidos = 0;
    };

    Resposta token(const Requisicao& r)
    {
        const QJsonObject o = corpoJson(r);
        if (o.value("operationCode").toString() != atual_.operador
            || o.value("userCode").toString() != atual_.usuario || o.value("uuid").toString() != atual_.uuid)
            return Resposta::json(401, R"({"message":"Credenciais inválidas"})");
        const QString novo = QStringLiteral("pathfind-tk-%1").arg(++atual_.emitidos, 4, 10, QLatin1Char('0'));
        atual_.tokens.insert(novo);
        return Resposta::json(
            200, QJsonDocument(QJsonObject { { "token", novo } }).toJson(QJsonDocument::Compact));
    }

    QString caminhoToken_ = QStringLiteral("/pathfind/api/auth/token");
    Estado inicial_;
    Estado atual_;
};

} // namespace

REGISTRA_SERVICO(ServicoPathfind)
