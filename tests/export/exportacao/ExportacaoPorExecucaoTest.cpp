// "Gerar" for the planners with per-run files (1: text files, 2: Visilog workbooks), and
// the initial loads, over the console's small scenario.
#include "common/Error.h"
#include "common/InteracaoRoteirizada.h"
#include "console/CenarioPedidos.h"
#include "export/CargaInicial.h"
#include "export/ExportacaoPedidos.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

using namespace rot;
using namespace rot::test;

namespace
{

class ExportacaoPorExecucao : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        cadastroBase(db());
        inserePedido(db(), { .sequencial = 1 });
        inserePedido(db(), { .sequencial = 2, .cliente = 200 });
        ui.setRespostaPadrao(Resposta::Sim);
    }
    ParametrosExportacao parametros(int layout)
    {
        ParametrosExportacao p;
        p.empresa = 1;
        p.layout = Layout(layout);
        p.pasta = dir_.path();
        return p;
    }
    QStringList arquivos() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }
    QStringList registrados(const char* tabela, const char* chave)
    {
        const Result r
            = db().exec(QStringLiteral("SELECT %2 || ' ' || nome_arquivo FROM norax_ven.%1 ORDER BY 1")
                            .arg(QLatin1String(tabela), QLatin1String(chave)));
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.value(i, 0).toString();
        return out;
    }

    QTemporaryDir dir_;
    InteracaoRoteirizada ui;
};

} // namespace

TEST_F(ExportacaoPorExecucao, GenericPlannerWritesCustomersThenOrdersAndRecordsTheOrders)
{
    const ResultadoExportacao r
        = exportaPedidos(db(), ui, parametros(1), todasMarcadasDe(lista(db(), ListaPedidos::Pendentes)));
    ASSERT_EQ(r.desfecho, DesfechoExportacao::Gerada) << ui.textos().join('\n').toStdString();
    ASSERT_EQ(r.arquivos.size(), 2);
    EXPECT_TRUE(QFileInfo(r.arquivos[0].caminho).fileName().startsWith("CLI"));
    EXPECT_TRUE(QFileInfo(r.arquivos[1].caminho).fileName().startsWith("PED"));
    EXPECT_EQ(arquivos().size(), 2);
    EXPECT_EQ(registrados("pedido_integracao", "sequencial_pedido"),
        QStringList({ "1 " + r.arquivoPedidos, "2 " + r.arquivoPedidos }));
    EXPECT_FALSE(r.arquivoPedidos.contains('/')); // the bare name for this planner
    EXPECT_EQ(ui.textos().last(), QStringLiteral("Arquivo gerado com sucesso!"));

    // Nothing ticked: nothing written, nothing said.
    const int ditas = int(ui.mensagens().size());
    EXPECT_EQ(exportaPedidos(db(), ui, parametros(1), todasMarcadasDe(Result())).desfecho,
        DesfechoExportacao::NadaMarcado);
    EXPECT_EQ(ui.mensagens().size(), ditas + 1); // the confirmation only
}

TEST_F(ExportacaoPorExecucao, VisilogWritesBothWorkbooksAndRecordsCustomersAndOrders)
{
    const ResultadoExportacao r
        = exportaPedidos(db(), ui, parametros(2), todasMarcadasDe(lista(db(), ListaPedidos::Pendentes)));
    ASSERT_EQ(r.desfecho, DesfechoExportacao::Gerada) << ui.textos().join('\n').toStdString();
    ASSERT_EQ(r.arquivos.size(), 2);
    EXPECT_TRUE(r.arquivos[0].caminho.endsWith(".xls"));
    EXPECT_EQ(registrados("pedido_integracao", "sequencial_pedido").size(), 2);
    EXPECT_EQ(registrados("cliente_integracao", "codigo_cliente").size(), 2);

    // The preview of a per-run planner: the orders a run would send, no file (the planner
    // names them when it writes them), nothing written or recorded.
    QDir(dir_.path()).removeRecursively();
    ParametrosExportacao p = parametros(2);
    p.previa = true;
    const QStringList antes = registrados("pedido_integracao", "sequencial_pedido");
    const ResultadoExportacao previa
        = exportaPedidos(db(), ui, p, todasMarcadasDe(lista(db(), ListaPedidos::Enviados)));
    EXPECT_EQ(previa.desfecho, DesfechoExportacao::Previa);
    EXPECT_TRUE(previa.arquivosPorExecucao);
    EXPECT_EQ(previa.pedidos, 2);
    EXPECT_TRUE(previa.arquivos.isEmpty());
    EXPECT_EQ(resumoPrevia(previa),
        QStringLiteral("2 pedido(s) seriam enviados; os arquivos por execução deste "
                       "roteirizador só existem quando são gerados. Nada foi gravado."));
    EXPECT_FALSE(QDir(dir_.path()).exists());
    EXPECT_EQ(registrados("pedido_integracao", "sequencial_pedido"), antes);
}

TEST_F(ExportacaoPorExecucao, InitialLoads)
{
    const ParametrosCarga p { 1, Layout(3), dir_.path() };
    // Products: only the ticked family/group rows; a question first.
    const Result grupos = db().exec(QStringLiteral("SELECT 1 AS SELECIONADO, codigo_familia, codigo_grupo "
                                                   "FROM norax_mat.grupo ORDER BY codigo_grupo LIMIT 1"));
    const ResultadoRemessa produtos = cargaProdutos(db(), ui, p, todasMarcadasDe(grupos));
    ASSERT_TRUE(produtos.sucesso) << ui.textos().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(produtos.arquivo).fileName().startsWith("REMESSA_PRODUTO-"));
    EXPECT_EQ(ui.textos().first(), QStringLiteral("Deseja gerar a carga inicial dos produtos selecionados?"));
    EXPECT_EQ(ui.textos().last(), QStringLiteral("Arquivo gerado com sucesso!"));

    // No ticked vehicle: refused before anything is written.
    EXPECT_THROW(cargaVeiculos(db(), ui, p, todasMarcadasDe(Result())), Abort);
    EXPECT_EQ(ui.textos().last(),
        QStringLiteral(
            "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique."));

    // Customers of the period: one line per customer here (no delivery places).
    const ResultadoRemessa clientes = cargaClientes(db(), ui, p, kDia, kDia);
    ASSERT_TRUE(clientes.sucesso) << ui.textos().join('\n').toStdString();
    QFile f(clientes.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\n"), 2);
    // "No" to the products question writes nothing.
    ui.setRespostaPadrao(Resposta::Nao);
    const int antes = int(arquivos().size());
    EXPECT_FALSE(cargaProdutos(db(), ui, p, todasMarcadasDe(grupos)).sucesso);
    EXPECT_EQ(arquivos().size(), antes);
}
