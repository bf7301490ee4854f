#pragma once
// The scenario folder the services answer from: cenario.json with one section per
// service, and a subfolder per service for its reply files. An empty scenario (no
// folder) leaves every service with its defaults.
#include <QJsonObject>
#include <QString>

namespace servicos
{

class Cenario
{
public:
    Cenario() = default;
    // Throws std::runtime_error when the folder is missing or cenario.json is not a JSON object.
    static Cenario carrega(const QString& pasta);

    // The service's section of cenario.json, empty when absent.
    QJsonObject secao(const QString& servico) const;
    // The service's subfolder, empty when the scenario has none.
    QString pasta(const QString& servico) const;

private:
    QString pasta_;
    QJsonObject json_;
};

} // namespace servicos
