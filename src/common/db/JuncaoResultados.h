#pragma once
// The inside of a joined result, shared by the result that reads it and the code that
// builds it.
#include "common/db/Result.h"

#include <optional>
#include <vector>

namespace rot
{

struct Result::Juncao {
    struct Coluna {
        QString nome;
        std::vector<std::pair<int, int>> fontes; // source, column of that source
    };
    std::vector<Result> fontes; // 0 the base, then each link
    std::vector<Coluna> colunas;
    // For each joined row, the row of every source, one after the other.
    std::vector<int> linhas;
    // The links' values, converted once: a link row is shared by many joined rows, and
    // each copy of a converted value shares its text instead of converting it again.
    std::vector<std::vector<QVariant>> valoresLigacoes; // [link - 1][row * columns + column]

    const QVariant& valorLigacao(int fonte, int linha, int coluna) const
    {
        return valoresLigacoes[size_t(fonte - 1)]
                              [size_t(linha) * size_t(fontes[size_t(fonte)].columnCount()) + size_t(coluna)];
    }

    int rowCount() const { return fontes.empty() ? 0 : int(linhas.size() / fontes.size()); }
    int linhaFonte(int row, int fonte) const { return linhas[size_t(row) * fontes.size() + size_t(fonte)]; }

    // Where a cell's value is: the first of its column's sources that holds one (none
    // when all are null or unmatched).
    struct Origem {
        int fonte;
        int linha;
        int coluna;
    };
    std::optional<Origem> origem(int row, int column) const
    {
        for (const auto& [fonte, coluna] : colunas[size_t(column)].fontes) {
            const int linha = linhaFonte(row, fonte);
            if (linha >= 0
                && !(fonte == 0 ? fontes[0].isNull(linha, coluna)
                                : valorLigacao(fonte, linha, coluna).isNull()))
                return Origem { fonte, linha, coluna };
        }
        return std::nullopt;
    }
};

} // namespace rot
