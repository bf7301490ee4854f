#include "Servico.h"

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

} // namespace servicos
