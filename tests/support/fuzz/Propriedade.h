#pragma once
// What a fuzz target checks beyond "no crash": a property that fails aborts, and libFuzzer
// keeps the input that broke it as a finding, with the property's name on stderr.
#include <cstdio>
#include <cstdlib>

namespace rot::fuzz
{

inline void exige(bool condicao, const char* propriedade)
{
    if (!condicao) {
        std::fprintf(stderr, "propriedade violada: %s\n", propriedade);
        std::abort();
    }
}

} // namespace rot::fuzz
