#pragma once
// The owned lists of export records: a list owns its records, and both are freed
// together when the list goes, on every path, an error in between included.
#include <memory>
#include <vector>

namespace rot
{

template <typename Registro> using ListaRegistros = std::vector<std::unique_ptr<Registro>>;

// Frees every record and the list itself; never throws.
template <typename Registro>
void LiberaListaRegistros(std::unique_ptr<ListaRegistros<Registro>>& lista) noexcept
{
    lista.reset();
}

} // namespace rot
