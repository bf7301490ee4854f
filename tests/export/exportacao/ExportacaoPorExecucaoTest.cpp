// "Gerar" for the planners with per-run files (1: text files, 2: Visilog workbooks), and
// the initial loads, over the console's small scenario.
#include "common/Error.h"
#include "common/InteracaoRoteirizada.h"
#include "console/CenarioPedidos.h"
#include "export/CargaInicial.h"
#include "export/ExportacaoPedidos.h"
#include "support/TestDatabase.h"

#include <functional>
#include <QDir>
#include <QFile>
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

// A recording that fails once the per-run files are out leaves the folder (an earlier
// run's file included) and the integration tables as they were; the customers of
// Visilog are recorded in the same unit, so their refusal undoes the orders too.
TEST_F(ExportacaoPorExecucao, RecordingThatFailsLeavesFolderAndRecordsAsTheyWere)
{
    db().exec(QStringLiteral("CREATE FUNCTION pg_temp.recusa() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$BEGIN RAISE EXCEPTION 'registro recusado'; END$$"));
    struct Caso {
        const char* nome;
        int layout;
        const char* tabela;
        bool noCommit;
    } casos[] = {
        { "layout 1, orders refused", 1, "pedido_integracao", false },
        { "layout 1, commit refused", 1, "pedido_integracao", true },
        { "Visilog, orders refused", 2, "pedido_integracao", false },
        { "Visilog, customers refused", 2, "cliente_integracao", false },
        { "Visilog, commit refused", 2, "pedido_integracao", true },
    };
    {
        QFile anterior(QDir(dir_.path()).filePath("PED_anterior.xls"));
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("planilha anterior");
    }
    const QStringList pastaAntes = arquivos();
    const QStringList pedidosAntes = registrados("pedido_integracao", "sequencial_pedido");
    const QStringList clientesAntes = registrados("cliente_integracao", "codigo_cliente");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(QString::fromUtf8(c.noCommit
                ? "CREATE CONSTRAINT TRIGGER recusa AFTER INSERT ON norax_ven.%1 "
                  "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION pg_temp.recusa()"
                : "CREATE TRIGGER recusa BEFORE INSERT ON norax_ven.%1 FOR EACH ROW "
                  "EXECUTE FUNCTION pg_temp.recusa()")
                      .arg(QLatin1String(c.tabela)));
        const int antes = int(ui.mensagens().size());

        EXPECT_THROW(exportaPedidos(db(), ui, parametros(c.layout),
                         todasMarcadasDe(lista(db(), ListaPedidos::Pendentes))),
            Error);

        db().exec(QStringLiteral("DROP TRIGGER recusa ON norax_ven.%1").arg(QLatin1String(c.tabela)));
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(arquivos(), pastaAntes);
        EXPECT_EQ(registrados("pedido_integracao", "sequencial_pedido"), pedidosAntes);
        EXPECT_EQ(registrados("cliente_integracao", "codigo_cliente"), clientesAntes);
        const QStringList ditas = ui.textos().mid(antes);
        ASSERT_FALSE(ditas.isEmpty());
        EXPECT_EQ(ditas.last(),
            QStringLiteral("Nenhum arquivo foi gravado e nenhum pedido foi registrado como enviado."));
        EXPECT_FALSE(ditas.contains(QStringLiteral("Arquivo gerado com sucesso!")));
    }
}

// Each initial load shows the progress panel at 0 from its first moment (before its
// question, where it asks one), and hides it at the end.
TEST_F(ExportacaoPorExecucao, InitialLoadsShowProgressFromTheFirstMoment)
{
    const ParametrosCarga p { 1, Layout(3), dir_.path() };
    const std::function<void(InteracaoRoteirizada&)> cargas[] = {
        [&](InteracaoRoteirizada& seam) { cargaProdutos(db(), seam, p, todasMarcadasDe(Result())); },
        [&](InteracaoRoteirizada& seam) { cargaVeiculos(db(), seam, p, todasMarcadasDe(Result())); },
        [&](InteracaoRoteirizada& seam) { cargaClientes(db(), seam, p, kDia, kDia); },
    };
    for (const auto& carga : cargas) {
        InteracaoRoteirizada seam; // answers No
        carga(seam);
        ASSERT_FALSE(seam.progresso().isEmpty());
        EXPECT_EQ(seam.progresso().first(), "inicia 0 ");
        EXPECT_EQ(seam.progresso().last(), "termina");
        EXPECT_FALSE(seam.progressoVisivel());
    }
}
