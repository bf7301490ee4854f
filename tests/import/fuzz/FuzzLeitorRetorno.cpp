// libFuzzer target of a return file reader: any bytes either read as routes or are
// refused with rot::Error; nothing else may happen (a crash, a hang, memory misuse,
// undefined behaviour, another exception). Built once per reader (ROT_FUZZ_LEITOR).
#include "common/Error.h"
#include "import/LeitorPathFind.h"
#include "import/LeitorRoadnet.h"

#include <cstddef>
#include <cstdint>
#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    using namespace rot::retorno;
    try {
#if ROT_FUZZ_LEITOR == 1
        const RetornoLido lido = leRetornoRoadnet(bytes);
#elif ROT_FUZZ_LEITOR == 2
        const RetornoLido lido = leRetornoPathFind(bytes, TipoRetorno::PathFind);
#else
        const RetornoLido lido = leRetornoPathFind(bytes, TipoRetorno::PathFindMonitoramento);
#endif
        // What the run relies on: every stop belongs to a route.
        for (const RotaRetorno& rota : lido.rotas)
            for (const ParadaRetorno& parada : rota.paradas)
                if (parada.linha < rota.linha)
                    __builtin_trap();
    } catch (const rot::Error&) {
        // refused, with a message for the user
    }
    return 0;
}
