#include "cli/Saida.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QByteArray>

namespace rot::cli
{

int escreveSaida(const QString& texto)
{
    const QByteArray bytes = texto.toUtf8();
    const size_t escritos = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    const bool ok = escritos == size_t(bytes.size()) && std::fflush(stdout) == 0;
    if (!ok) {
        const int codigo = errno;
        std::fprintf(stderr, "Erro: não foi possível escrever a saída: %s\n", std::strerror(codigo));
        return SaidaFalha;
    }
    return SaidaOk;
}

} // namespace rot::cli
