// Return imports and an undo cut at every statement: a Roadnet file, a PathFind file, a
// saved Visilog reply, and the undo of a Roadnet run.
#include "console/DadosConsole.h"
#include "import/CenarioRetorno.h"
#include "quedas/CorteComandos.h"

using namespace rot;
using namespace rot::test;

namespace
{

class CorteRetornoTest : public ::testing::TestWithParam<CasoCorte>
{
};

const CasoCorte kCasos[] = {
    { "Roadnet",
        [](TestDatabase& banco, const QTemporaryDir& pasta) {
            cenarioRetorno(banco.db());
            return QStringList { "retorno", "--empresa", "5", "--arquivo",
                gravaNaPasta(pasta, "ROADNET.TXT", arquivoFixo("roadnet_limpo.txt")), "--sim" };
        },
        {}, {}, {}, {} },
    { "PathFind",
        [](TestDatabase& banco, const QTemporaryDir& pasta) {
            cenarioRetorno(banco.db());
            return QStringList { "retorno", "--empresa", "3", "--arquivo",
                gravaNaPasta(pasta, "PATHFIND.TXT", arquivoFixo("pathfind_limpo.txt")), "--sim" };
        },
        {}, {}, {}, {} },
    { "VisilogRespostaSalva",
        [](TestDatabase& banco, const QTemporaryDir& pasta) {
            cenarioRetorno(banco.db());
            empresaConsole(banco.db(), 2, 2);
            pedido(banco.db(), { .numero = 201, .empresa = 2 });
            pedido(banco.db(), { .numero = 202, .empresa = 2 });
            const QByteArray rotas = "[{\"ROT_PLACA\":\"ABC-1234\",\"ROT_CODROTA\":\"R1\",\"ROT_LISTPED\":["
                                     "{\"PED_DOC\":201,\"PED_ROTA_SEQ\":1,\"PED_ROTA\":9},"
                                     "{\"PED_DOC\":202,\"PED_ROTA_SEQ\":2,\"PED_ROTA\":9}]}]";
            return QStringList { "retorno", "--empresa", "2", "--arquivo",
                gravaNaPasta(pasta, "VISILOG.JSON", rotas), "--sim" };
        },
        {}, {}, {}, {} },
    { "DesfazerRoadnet",
        [](TestDatabase& banco, const QTemporaryDir& pasta) {
            cenarioRetorno(banco.db());
            const Execucao importa = executaCli(
                { "retorno", "--empresa", "5", "--arquivo",
                    gravaNaPasta(pasta, "ROADNET.TXT", arquivoFixo("roadnet_limpo.txt")), "--sim" },
                ambienteCorte(banco.conninfo(), pasta));
            EXPECT_EQ(importa.codigo, 0) << importa.erros.toStdString();
            return QStringList { "desfazer", "--empresa", "5", "--retorno", importa.saida.trimmed(),
                "--sim" };
        },
        {}, {}, {}, {} },
};

} // namespace

TEST_P(CorteRetornoTest, CadaCorteDeixaONadaOuOTodo)
{
    confereCortes(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Execucoes, CorteRetornoTest, ::testing::ValuesIn(kCasos),
    [](const ::testing::TestParamInfo<CasoCorte>& info) { return std::string(info.param.nome); });
