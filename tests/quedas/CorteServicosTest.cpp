// Return imports that ask a service for the routes, cut at every statement: Visilog's
// route service and Ravex 2.0 through the monitoring engine, both the service simulator.
#include "console/DadosConsole.h"
#include "import/CenarioRetorno.h"
#include "monitoring/RotasRavex.h"
#include "quedas/CorteComandos.h"
#include "support/servicos/SimuladorServicos.h"

using namespace rot;
using namespace rot::test;

TEST(CorteServicosTest, VisilogPeloServico)
{
    SimuladorServicos simulador;
    ASSERT_TRUE(simulador.ok()) << simulador.erro().toStdString();
    simulador.defineCredenciaisVisilog(QStringLiteral("transp"), QStringLiteral("segredo"));
    simulador.defineRotasVisilog("T[{\"ROT_PLACA\":\"ABC-1234\",\"ROT_CODROTA\":\"R1\",\"ROT_LISTPED\":["
                                 "{\"PED_DOC\":201,\"PED_ROTA_SEQ\":1,\"PED_ROTA\":9},"
                                 "{\"PED_DOC\":202,\"PED_ROTA_SEQ\":2,\"PED_ROTA\":9}]}]");
    const QString endereco = simulador.base(QStringLiteral("visilog"))
        + QStringLiteral("/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx");
    confereCortes({ "Visilog",
        [](TestDatabase& banco, const QTemporaryDir&) {
            cenarioRetorno(banco.db());
            empresaConsole(banco.db(), 2, 2);
            banco.db().exec("UPDATE norax_ven.parametros SET usuario_ws_visilog = 'transp',"
                            " senha_ws_visilog = 'segredo' WHERE codigo_empresa = 2");
            pedido(banco.db(), { .numero = 201, .empresa = 2 });
            pedido(banco.db(), { .numero = 202, .empresa = 2 });
            return QStringList { "retorno", "--empresa", "2", "--de", "2026-12-01", "--ate", "2026-12-15",
                "--sim" };
        },
        {}, { "ROT_VISILOG_URL=" + endereco }, {}, {} });
}

TEST(CorteServicosTest, RavexPeloMonitoramento)
{
    SimuladorServicos simulador;
    ASSERT_TRUE(simulador.ok()) << simulador.erro().toStdString();
    simulador.defineCredenciaisRavex(QStringLiteral("integracao@empresa4.com.br"), QStringLiteral("Conta-4"));
    defineRotas(simulador, { { "R1", "ABC-1234", 12500, { { 401, 1 }, { 402, 2 } } } });
    confereCortes({ "Ravex",
        [&simulador](TestDatabase& banco, const QTemporaryDir&) {
            cenarioRetorno(banco.db());
            empresaConsole(banco.db(), 4, 4);
            apiRavexDaEmpresa(banco.db(), 1, simulador, 4);
            for (qlonglong n : { 401, 402 })
                pedido(banco.db(), { .numero = n, .empresa = 4 });
            return QStringList { "retorno", "--empresa", "4", "--sim" };
        },
        {}, { "ROT_RAVEX_USUARIO=integracao@empresa4.com.br", "ROT_RAVEX_SENHA=Conta-4" },
        { "norax_mat.integracao_api", "norax_mat.integracao_log" }, { "norax_mat.integracao_recurso" } });
}
