#include "Servico.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace servicos
{

namespace
{

std::vector<FabricaServico>& fabricas()
{
    static std::vector<FabricaServico> lista;
    return lista;
}

} // namespace

bool registraServico(FabricaServico fabrica)
{
    fabricas().push_back(std::move(fabrica));
    return true;
}

std::vector<std::unique_ptr<Servico>> criaServicos()
{
    std::vector<std::unique_ptr<Servico>> servicos;
    for (const auto& fabrica : fabricas())
        servicos.push_back(fabrica());
    std::sort(servicos.begin(), servicos.end(),
        [](const auto& a, const auto& b) { return a->portaPadrao() < b->portaPadrao(); });
    return servicos;
}

void Servico::rotaCredenciais(QString& usuario, QString& senha)
{
    rotaControle("PUT", QStringLiteral("/credenciais"), [&usuario, &senha](const Requisicao& r) {
        const QJsonObject o = QJsonDocument::fromJson(r.corpo).object();
        if (!o.value("usuario").isString() || !o.value("senha").isString())
            return Resposta::erroJson(
                400, QStringLiteral("corpo: {\"usuario\": \"...\", \"senha\": \"...\"}"));
        usuario = o.value("usuario").toString();
        senha = o.value("senha").toString();
        return Resposta::vazia();
    });
}

} // namespace servicos
