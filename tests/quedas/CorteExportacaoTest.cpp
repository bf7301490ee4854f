// "Gerar" cut at every statement: the orders' files and their recording as sent stay
// together or not at all.
#include "console/CenarioPedidos.h"
#include "quedas/CorteComandos.h"

using namespace rot;
using namespace rot::test;

TEST(CorteExportacaoTest, CadaCorteDeixaONadaOuOTodo)
{
    confereCortes({ "Gerar",
        [](TestDatabase& banco, const QTemporaryDir& pasta) {
            cadastroBase(banco.db());
            banco.db().exec("UPDATE norax_ven.parametros SET layout_exportacao_dados = 3,"
                            " caminho_gravacao_arquivo_exp = :pasta WHERE codigo_empresa = 1",
                { { "pasta", pasta.filePath(QStringLiteral("remessa")) } });
            // The registry check records each customer's outcome as it goes, on purpose
            // apart from the export: left out here, the export alone is cut.
            banco.db().exec("UPDATE norax_ven.categoria_pedido SET consulta_sit_cliente_sefaz = 0");
            inserePedido(banco.db(), { .sequencial = 1 });
            inserePedido(banco.db(), { .sequencial = 2, .cliente = 200 });
            const QString dia = kDia.toString(Qt::ISODate);
            return QStringList { "gerar", "--empresa", "1", "--pedidos", "1,2", "--de", dia, "--ate", dia,
                "--sim" };
        },
        QStringLiteral("remessa"), {}, {}, {} });
}
