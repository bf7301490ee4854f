#pragma once
// The outside-service simulator (norax-servicos) as a test fixture: one program started
// on free loopback ports for the fixture's lifetime, driven through its control port.
// A control call that fails throws rot::Error, so the test fails loudly.
#include <memory>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class QProcess;

namespace rot::test
{

class SimuladorServicos
{
public:
    // Starts the program with --portas-livres (and --cenario when given) and waits up to
    // 10 s for it to say "pronto".
    explicit SimuladorServicos(const QString& cenario = {});
    ~SimuladorServicos();
    SimuladorServicos(const SimuladorServicos&) = delete;
    SimuladorServicos& operator=(const SimuladorServicos&) = delete;

    // False when the program did not start; erro() says why, with its standard error.
    bool ok() const { return erro_.isEmpty(); }
    QString erro() const { return erro_; }

    // "http://127.0.0.1:PORT" of a service ("edoc", …) or of "controle"; empty when unknown.
    QString base(const QString& servico) const;
    quint16 porta(const QString& servico) const;

    // The exact reply text served for that consultation (CNPJ digits, state), sent
    // `atrasoMs` late.
    void defineCadastroEdoc(
        const QString& cnpj, const QString& uf, const QByteArray& resposta, int atrasoMs = 0);
    void defineCredenciaisEdoc(const QString& usuario, const QString& senha);

    // Visilog's route service: the result text of its calls exactly as it is to be sent
    // ("T" and the routes' JSON array, "[]", anything), its credentials, and a SOAP fault
    // every call gets (empty: none).
    void defineRotasVisilog(const QByteArray& resultado);
    void defineCredenciaisVisilog(const QString& usuario, const QString& senha);
    void defineFalhaVisilog(const QString& falha);
    // Trip-monitoring services ("ravex", "trafegus", "pathfind"): the answer to a method
    // and path (":name" segments allowed; "{{name}}" in the body takes the segment). A body
    // that is a JSON object or array goes as JSON, anything else as text.
    void defineRespostaMonitoramento(const QString& servico, const QByteArray& metodo, const QString& caminho,
        int status, const QByteArray& corpo);
    // Forgets the answers defined by calls (the scenario's stay).
    void limpaRespostasMonitoramento(const QString& servico);
    // The account a token is asked with (Ravex: form login and password).
    void defineCredenciaisRavex(const QString& usuario, const QString& senha);
    void defineCredenciaisPathfind(const QString& operador, const QString& usuario, const QString& uuid);
    // Basic authentication and the X-App-Trafegus code every Trafegus call must carry.
    void defineCredenciaisTrafegus(const QString& usuario, const QString& senha, const QString& aplicacao);

    enum class Modo { Normal, Recusar, Lento, Lixo, Status };
    // valor: the delay in ms for Lento, the HTTP status for Status.
    void defineModo(const QString& servico, Modo modo, int valor = 0);

    struct Requisicao {
        QByteArray metodo;
        QString caminho;
        QMap<QString, QString> consulta; // decoded
        QMap<QByteArray, QByteArray> cabecalhos; // lower-case names
        QByteArray corpo;
    };
    // Every request the service received, oldest first.
    QList<Requisicao> requisicoes(const QString& servico) const;
    void limpaRequisicoes(const QString& servico);

    // Back to the scenario as loaded at start: modes normal, logs empty.
    void reinicia();

private:
    QByteArray controle(const QByteArray& metodo, const QString& caminho, const QByteArray& corpo = {},
        const QList<std::pair<QString, QString>>& consulta = {}) const;

    std::unique_ptr<QProcess> processo_;
    QMap<QString, QString> bases_;
    QString erro_;
};

} // namespace rot::test
