// The stand-in host ERP: opens its database connection, hands the connection
// parameters over through NORAX.NORAX_SESSION, loads the integration library and
// calls its three entry points in the order the ERP does.
//
//   norax-host --library PATH [--dsn CONNINFO] [--empresa N] [--language N] [--modeless]
//              [--captura FILE.png [--aba OBJECTNAME]] [--roteiro FILE [--fotos DIR]] [--romaneio N]
//
// Without --dsn the connection comes from libpq's environment (PGHOST, PGDATABASE, ...).
// --captura opens the window modeless, searches the tab named by --aba (the pending
// orders by default), saves a picture of the window and closes it before LibExit.
// --roteiro plays a user's session in the window from a script (Roteiro.h), pictures
// going to --fotos.
// --romaneio opens, instead of the console, the trip-monitoring window of that manifest
// of the company, as the ERP's billing does to send, resolve or cancel its trip.
#include "Captura.h"
#include "Roteiro.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using DBSyncFn = void (*)(void*, PGconn*, void*);
using OpenWindowFn = void (*)(void*, bool);
using LibExitFn = void (*)();
using OpenTripFn = void (*)(void*, int, double, bool);

struct Options {
    std::string library;
    std::string dsn;
    std::string empresa = "1";
    std::string language = "1";
    bool modal = true;
    std::string captura; // PNG file
    std::string aba;
    std::string roteiro; // script of a user's session
    std::string fotos; // folder of its pictures
    std::string romaneio; // the manifest whose trip window opens
};

void usage(std::FILE* saida)
{
    std::fprintf(saida,
        "uso: norax-host --library CAMINHO [--dsn CONNINFO] [--empresa N] [--language N] [--modeless]\n"
        "                [--captura ARQUIVO.png [--aba OBJECTNAME]] [--roteiro ARQUIVO [--fotos PASTA]]\n"
        "                [--romaneio N]\n"
        "\n"
        "O ERP substituto: abre a conexão com o banco, carrega a biblioteca de integração e\n"
        "abre a janela Integração Roteirização como o ERP faz.\n"
        "  --library CAMINHO   a biblioteca a carregar (libroteirizacao.so)\n"
        "  --dsn CONNINFO      a conexão (padrão: as variáveis da libpq, PGHOST, PGDATABASE, ...)\n"
        "  --empresa N         a empresa da sessão (padrão 1)\n"
        "  --language N        o idioma do ERP (1 português, 2 espanhol, 3 inglês; padrão 1)\n"
        "  --modeless          abre a janela não modal\n"
        "  --captura ARQUIVO   salva uma foto da janela em ARQUIVO (PNG) e a fecha\n"
        "  --aba OBJECTNAME    com --captura, a aba a fotografar (padrão: a dos pendentes)\n"
        "  --roteiro ARQUIVO   executa na janela a sessão de um usuário descrita no arquivo\n"
        "  --fotos PASTA       com --roteiro, onde salvar as fotos (padrão: a pasta atual)\n"
        "  --romaneio N        abre, no lugar do console, a janela Integração Monitoramento de\n"
        "                      Viagens do romaneio N da empresa (Envia, Resolve, Cancela)\n"
        "  -h, --help          este texto\n");
}

// An empty result: the options hold; otherwise what is wrong with them.
std::string parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (a == "--library")
            ok = next(o.library);
        else if (a == "--dsn")
            ok = next(o.dsn);
        else if (a == "--empresa")
            ok = next(o.empresa);
        else if (a == "--language")
            ok = next(o.language);
        else if (a == "--modeless")
            o.modal = false;
        else if (a == "--captura")
            ok = next(o.captura);
        else if (a == "--aba")
            ok = next(o.aba);
        else if (a == "--roteiro")
            ok = next(o.roteiro);
        else if (a == "--fotos")
            ok = next(o.fotos);
        else if (a == "--romaneio")
            ok = next(o.romaneio);
        else
            return "opção desconhecida: " + a;
        if (!ok)
            return "a opção " + a + " precisa de um valor";
    }
    if (o.library.empty())
        return "falta --library, a biblioteca a carregar";
    if (!o.aba.empty() && o.captura.empty())
        return "--aba só vale com --captura";
    if (!o.fotos.empty() && o.roteiro.empty())
        return "--fotos só vale com --roteiro";
    if (!o.captura.empty() && !o.roteiro.empty())
        return "--captura e --roteiro não valem juntas";
    if (!o.romaneio.empty() && !o.captura.empty())
        return "--captura fotografa o console; não vale com --romaneio";
    if (!o.romaneio.empty()) {
        char* fim = nullptr;
        const double n = std::strtod(o.romaneio.c_str(), &fim);
        if (*fim != '\0' || !(n > 0))
            return "--romaneio precisa de um número de romaneio";
    }
    if (!o.captura.empty() || !o.roteiro.empty())
        o.modal = false; // the picture and the session run in the host's loop
    return {};
}

// The ERP's session ends with its scratch key lists, as the ERP's own database drops them.
struct ConnCloser {
    void operator()(PGconn* c) const
    {
        if (PQstatus(c) == CONNECTION_OK) {
            if (PQtransactionStatus(c) != PQTRANS_IDLE)
                PQclear(PQexec(c, "ROLLBACK"));
            PQclear(PQexec(c, "DELETE FROM norax.clausula_in"));
        }
        PQfinish(c);
    }
};
using Connection = std::unique_ptr<PGconn, ConnCloser>;

bool run(PGconn* conn, const char* sql, const std::vector<std::string>& params)
{
    std::vector<const char*> values;
    for (const auto& p : params)
        values.push_back(p.c_str());
    PGresult* res = PQexecParams(conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "norax-host: %s", PQerrorMessage(conn));
    PQclear(res);
    return ok;
}

// The ERP writes its connection parameters, prefixed, before every DBSync.
bool writeSessionParameters(PGconn* conn, const Options& o)
{
    const char* host = PQhost(conn);
    const std::vector<std::pair<std::string, std::string>> rows = {
        { "SERVER NAME", std::string(host ? host : "") + ":" + PQport(conn) + "/" + PQdb(conn) },
        { "USER NAME", PQuser(conn) },
        { "NET PROTOCOL", "TCP/IP" },
        { "DEFAULT COMPANY", o.empresa },
        { "LANGUAGE", o.language },
    };
    if (!run(conn, "DELETE FROM norax.norax_session WHERE name LIKE '*BDE*%'", {}))
        return false;
    int order = 1;
    for (const auto& [name, value] : rows) {
        if (!run(conn, "INSERT INTO norax.norax_session (name, c_value, n_value) VALUES ($1, $2, $3)",
                { "*BDE*" + name, value, std::to_string(order++) }))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            usage(stdout);
            return 0;
        }
    Options o;
    if (const std::string erro = parse(argc, argv, o); !erro.empty()) {
        std::fprintf(stderr, "norax-host: %s\n", erro.c_str());
        usage(stderr);
        return 2;
    }

    Connection conn(PQconnectdb(o.dsn.c_str()));
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        std::fprintf(
            stderr, "norax-host: não foi possível conectar ao banco: %s", PQerrorMessage(conn.get()));
        return 1;
    }
    // The ERP's session: its company, then the parameters for the library.
    if (!run(conn.get(), "SELECT norax.set_nls_parameters()", {})
        || !run(conn.get(), "SELECT norax.pkg_norax_set_empresa($1)", { o.empresa })
        || !writeSessionParameters(conn.get(), o))
        return 1;

    void* lib = dlopen(o.library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "norax-host: não foi possível carregar %s: %s\n", o.library.c_str(), dlerror());
        return 1;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto openWindow = reinterpret_cast<OpenWindowFn>(dlsym(lib, "Ex_F_IntegracaoPedidosRoteirizacao"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
    auto openTrip = reinterpret_cast<OpenTripFn>(dlsym(lib, "Ex_F_IntegracaoMonitoramentoViagens"));
    if (!dbSync || !openWindow || !libExit) {
        std::fprintf(stderr, "norax-host: %s não exporta as entradas da integração\n", o.library.c_str());
        dlclose(lib);
        return 1;
    }

    if (!o.romaneio.empty() && !openTrip) {
        std::fprintf(
            stderr, "norax-host: %s não exporta a janela de monitoramento de viagens\n", o.library.c_str());
        dlclose(lib);
        return 1;
    }

    dbSync(nullptr, conn.get(), nullptr);
    if (!o.romaneio.empty())
        openTrip(nullptr, std::atoi(o.empresa.c_str()), std::strtod(o.romaneio.c_str(), nullptr), o.modal);
    else
        openWindow(nullptr, o.modal);
    bool ok = true;
    if (!o.captura.empty())
        ok = captura::capturaConsole(o.captura, o.aba);
    else if (!o.roteiro.empty())
        ok = roteiro::executaRoteiro(o.roteiro, o.fotos);
    libExit();
    // The library may have registered process-wide handlers (Qt); keep it loaded.
    return ok ? 0 : 1;
}
