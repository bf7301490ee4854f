// Trafegus (risk management). No token: every resource answers from the scenario's
// "respostas" (ravex/ServicoMonitoramento.h) to a request with HTTP basic authentication
// of the scenario's account and the header X-App-Trafegus carrying its application code;
// otherwise 401 {"error": [{"mensagem": ...}]}.
//
// Scenario section "trafegus": {"usuario": "...", "senha": "...", "aplicacao": "...",
//   "respostas": [...]} (default trafegus / trafegus-demo / 101).
// Control: PUT /trafegus/credenciais {"usuario", "senha", "aplicacao"}, and the answers'.
#include "ravex/ServicoMonitoramento.h"

namespace
{

using namespace servicos;

class ServicoTrafegus final : public ServicoMonitoramento
{
public:
    ServicoTrafegus()
    {
        rotaControle("PUT", "/credenciais", [this](const Requisicao& r) {
            const QJsonObject o = corpoJson(r);
            for (const char* campo : { "usuario", "senha", "aplicacao" }) {
                if (!o.value(QLatin1String(campo)).isString())
                    return Resposta::erroJson(400,
                        QStringLiteral(
                            "corpo: {\"usuario\": \"...\", \"senha\": \"...\", \"aplicacao\": \"...\"}"));
            }
            atual_.usuario = o.value("usuario").toString();
            atual_.senha = o.value("senha").toString();
            atual_.aplicacao = o.value("aplicacao").toString();
            return Resposta::vazia();
        });
    }

    QString nome() const override { return QStringLiteral("trafegus"); }
    quint16 portaPadrao() const override { return 18083; }

protected:
    void carregaProprio(const QJsonObject& secao) override
    {
        inicial_.usuario = secao.value("usuario").toString(inicial_.usuario);
        inicial_.senha = secao.value("senha").toString(inicial_.senha);
        inicial_.aplicacao = secao.value("aplicacao").toString(inicial_.aplicacao);
        atual_ = inicial_;
    }
    void reiniciaProprio() override { atual_ = inicial_; }
    void rotasProprias() override { }
    std::optional<Resposta> recusa(const Requisicao& r) const override
    {
        const QByteArray cabecalho = r.cabecalho("authorization");
        const bool basica = cabecalho.startsWith("Basic ")
            && QByteArray::fromBase64(cabecalho.mid(6).trimmed())
                == (atual_.usuario + u':' + atual_.senha).toUtf8();
        if (!basica)
            return Resposta::json(401, R"({"error":[{"mensagem":"Usuário ou senha inválidos"}]})");
        if (QString::fromUtf8(r.cabecalho("x-app-trafegus")) != atual_.aplicacao)
            return Resposta::json(
                401, R"j({"error":[{"mensagem":"Aplicação não autorizada (X-App-Trafegus)"}]})j");
        return std::nullopt;
    }

private:
    struct Estado {
        QString usuario = QStringLiteral("trafegus");
        QString senha = QStringLiteral("trafegus-demo");
        QString aplicacao = QStringLiteral("101");
    };
    Estado inicial_;
    Estado atual_;
};

} // namespace

REGISTRA_SERVICO(ServicoTrafegus)
