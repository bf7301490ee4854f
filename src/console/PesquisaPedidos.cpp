#include "console/PesquisaPedidos.h"

namespace rot
{

std::optional<ListaPedidos> listaDaAba(AbaPedidos aba)
{
    switch (aba) {
    case AbaPedidos::Pendentes:
        return ListaPedidos::Pendentes;
    case AbaPedidos::Inconsistentes:
        return ListaPedidos::Inconsistentes;
    case AbaPedidos::Enviados:
        return ListaPedidos::Enviados;
    case AbaPedidos::Roteirizados:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace rot
