#pragma once
// The inside of a joined result, shared by the result that reads it and the code that
// builds it.
#include "common/db/Result.h"

#include <vector>

namespace rot {

struct Result::Juncao {
    struct Coluna {
        QString nome;
        std::vector<std::pair<int, int>> fontes; // source, column of that source
    };
    std::vector<Result> fontes; // 0 the base, then each link
    std::vector<Coluna> colunas;
    // For each joined row, the row of every source, one after the other.
    std::vector<int> linhas;

    int rowCount() const { return fontes.empty() ? 0 : int(linhas.size() / fontes.size()); }
    int linhaFonte(int row, int fonte) const { return linhas[size_t(row) * fontes.size() + size_t(fonte)]; }
};

} // namespace rot
