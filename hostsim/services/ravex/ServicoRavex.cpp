// Ravex (trip monitoring and route planning).
//   POST <caminhoToken> (default /ravex/api/token), form fields username, password and
//   grant_type=password: {"access_token": "...", "token_type": "bearer", "expires_in": 7200}
//   for the account of the scenario; 400 {"error": "invalid_grant", ...} otherwise.
// Every other resource answers from the scenario's "respostas" (ServicoMonitoramento.h)
// to a request carrying "Authorization: Bearer <token>" with a token this instance gave
// out or one listed in "tokens"; without one: 401 {"success": false, "message": ...}.
//
// Scenario section "ravex": {"usuario": "login@…", "senha": "...", "caminhoToken": "...",
//   "tokens": ["..."], "respostas": [...]} (default account ravex@demo.local / ravex-demo).
// Control: PUT /ravex/credenciais {"usuario": "...", "senha": "..."}, and the answers'.
#include "ravex/ServicoMonitoramento.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace
{

using namespace servicos;

class ServicoRavex final : public ServicoMonitoramento
{
public:
    ServicoRavex() { rotaCredenciais(atual_.usuario, atual_.senha); }

    QString nome() const override { return QStringLiteral("ravex"); }
    quint16 portaPadrao() const override { return 18082; }

protected:
    void carregaProprio(const QJsonObject& secao) override
    {
        inicial_.usuario = secao.value("usuario").toString(inicial_.usuario);
        inicial_.senha = secao.value("senha").toString(inicial_.senha);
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
        return Resposta::json(401, R"({"success":false,"message":"Token de acesso ausente ou inválido"})");
    }

private:
    struct Estado {
        QString usuario = QStringLiteral("ravex@demo.local");
        QString senha = QStringLiteral("ravex-demo");
        QSet<QString> tokens;
        int emitidos = 0;
    };

    Resposta token(const Requisicao& r)
    {
        const QUrlQuery form(QString::fromUtf8(QByteArray(r.corpo).replace('+', ' ')));
        const auto valor = [&](const char* nome) {
            return form.queryItemValue(QString::fromLatin1(nome), QUrl::FullyDecoded);
        };
        if (valor("grant_type") != u"password" || valor("username") != atual_.usuario
            || valor("password") != atual_.senha)
            return Resposta::json(
                400, R"({"error":"invalid_grant","error_description":"Usuário ou senha inválidos"})");
        const QString novo = QStringLiteral("ravex-tk-%1").arg(++atual_.emitidos, 4, 10, QLatin1Char('0'));
        atual_.tokens.insert(novo);
        return Resposta::json(200,
            QJsonDocument(
                QJsonObject { { "access_token", novo }, { "token_type", "bearer" }, { "expires_in", 7200 } })
                .toJson(QJsonDocument::Compact));
    }

    QString caminhoToken_ = QStringLiteral("/ravex/api/token");
    Estado inicial_;
    Estado atual_;
};

} // namespace

REGISTRA_SERVICO(ServicoRavex)
