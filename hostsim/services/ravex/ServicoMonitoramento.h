#pragma once
// What the three trip-monitoring services (Ravex, Trafegus, PathFind) share: answers
// read from the scenario, each checked against the service's own authentication, and
// the control calls that change them while the program runs.
//
// Scenario section of each service:
//   "respostas": [{"metodo": "GET", "caminho": "/ravex/api/rotas/:id/itens",
//                  "status": 200, "corpo": {...} | [...] | "text", "arquivo": "name.json"}]
// `caminho` takes ":name" segments; "{{name}}" in the body is replaced by that segment,
// and "{{n}}" by the count of requests that answer has served (1, 2, ...), so repeated
// creates get distinct ids.
// `arquivo` (instead of `corpo`) names a file of the service's scenario subfolder, sent
// as it is. The query string plays no part in the match. When several answers match a
// path, the most specific one answers: at the first segment where their paths differ, a
// fixed segment beats a ":name" one (so "/rotas/R1/itens" wins over "/rotas/:id/itens",
// whichever was given first).
// Control (below /<service>):
//   PUT /resposta     one answer as above (replaces one of the same method and path)
//   DELETE /resposta  forgets every answer defined by control calls (and the counts of "{{n}}")
#include "Servico.h"

#include <optional>
#include <QHash>
#include <QJsonObject>
#include <QSet>

namespace servicos
{

class ServicoMonitoramento : public Servico
{
public:
    ServicoMonitoramento();

    QByteArray tipoConteudo() const override { return "application/json; charset=utf-8"; }
    void carrega(const Cenario& cenario) final;
    void reinicia() final;

protected:
    // The service's own settings of its scenario section (credentials), and their reset.
    virtual void carregaProprio(const QJsonObject& secao) = 0;
    virtual void reiniciaProprio() = 0;
    // Routes of the service itself (its token), registered before the scenario's answers.
    virtual void rotasProprias() = 0;
    // Empty when the request may have a scenario answer; otherwise the refusal.
    virtual std::optional<Resposta> recusa(const Requisicao& r) const = 0;

    static QJsonObject corpoJson(const Requisicao& r); // empty when not a JSON object

private:
    struct RespostaCenario {
        int status = 200;
        QByteArray corpo;
        QByteArray tipo;
    };
    static QString chave(const QByteArray& metodo, const QString& caminho);
    RespostaCenario leResposta(const QJsonObject& o, const QString& pasta) const;
    void define(const QJsonObject& o, const QString& pasta, QHash<QString, RespostaCenario>& destino);
    void roteia(const QByteArray& metodo, const QString& caminho);
    Resposta atende(const QByteArray& metodo, const Requisicao& r) const;

    QHash<QString, RespostaCenario> iniciais_;
    QHash<QString, RespostaCenario> atuais_;
    mutable QHash<QString, int> atendidas_; // requests served per answer, for "{{n}}"
    QSet<QString> roteadas_;
};

// "Bearer X" of a request, empty when it has none.
QString tokenPortador(const Requisicao& r);

} // namespace servicos
