// The library's entry points, as the host ERP calls them. Nothing else of the
// library is exported. Errors inside DBSync reach the host as the ERP expects them:
// here that means a message on standard error and an unchanged state.
#include "common/Error.h"
#include "host/ui/Biblioteca.h"

#include <cstdio>

struct pg_conn;

#define ROT_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
template <typename F> void guarda(const char* entrada, F&& corpo)
{
    try {
        corpo();
    } catch (const rot::Abort&) {
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roteirizacao: %s: %s\n", entrada, e.what());
    }
}
} // namespace

ROT_EXPORT void DBSync(void* /*reserved*/, pg_conn* handle, void* /*reserved*/)
{
    guarda("DBSync", [&] { rot::ui::Biblioteca::instancia().DBSync(handle); });
}

ROT_EXPORT void Ex_F_IntegracaoPedidosRoteirizacao(void* /*reserved*/, bool modal)
{
    guarda("Ex_F_IntegracaoPedidosRoteirizacao",
        [&] { rot::ui::Biblioteca::instancia().Ex_F_IntegracaoPedidosRoteirizacao(modal); });
}

// The trip-monitoring window of a company's manifest (the ERP's billing opens it).
ROT_EXPORT void Ex_F_IntegracaoMonitoramentoViagens(
    void* /*reserved*/, int empresa, double romaneio, bool modal)
{
    guarda("Ex_F_IntegracaoMonitoramentoViagens", [&] {
        rot::ui::Biblioteca::instancia().Ex_F_IntegracaoMonitoramentoViagens(empresa, romaneio, modal);
    });
}

ROT_EXPORT void LibExit()
{
    guarda("LibExit", [] { rot::ui::Biblioteca::instancia().LibExit(); });
}
