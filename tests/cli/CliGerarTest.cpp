// The batch tool's `gerar` and `carga` verbs, run as processes over the console's small
// scenario: the preview writes nothing, a run needs --sim, and what a run wrote.
#include "cli/ExecucaoCli.h"
#include "console/CenarioPedidos.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

using namespace rot;
using namespace rot::test;

namespace
{

class CliGerarTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        cadastroBase(db());
        db().exec("UPDATE norax_ven.parametros SET layout_exportacao_dados = 3, caminho_gravacao_arquivo_exp "
                  "= :pasta "
                  "WHERE codigo_empresa = 1",
            { { "pasta", pasta() } });
        inserePedido(db(), { .sequencial = 1 });
        inserePedido(db(), { .sequencial = 2, .cliente = 200 });
    }
    QString pasta() const { return dir_.path() + QStringLiteral("/remessa"); }
    Execucao executa(const QStringList& argumentos)
    {
        return executaCli(argumentos,
            { .conninfo = testDatabase().conninfo(),
                .arquivoConfig = dir_.filePath(QStringLiteral("nenhum.ini")) });
    }
    QStringList periodo() const
    {
        return { "--de", kDia.toString(Qt::ISODate), "--ate", kDia.toString(Qt::ISODate) };
    }
    qlonglong enviados()
    {
        return db().scalar("SELECT count(*) FROM norax_ven.pedido_integracao").toLongLong();
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(CliGerarTest, PreviewThenRunOfTheNamedOrders)
{
    const Execucao previa = executa(QStringList { "gerar", "--empresa", "1", "--previa" } + periodo());
    EXPECT_EQ(previa.codigo, 0) << previa.erros.toStdString();
    EXPECT_TRUE(previa.saida.startsWith(
        QStringLiteral("Prévia: 2 pedido(s) seriam enviados em 3 arquivo(s); nada foi gravado.")))
        << previa.saida.toStdString();
    EXPECT_TRUE(previa.saida.contains("== " + pasta() + "/REMESSA_PEDIDO-")) << previa.saida.toStdString();
    EXPECT_FALSE(QDir(pasta()).exists());
    EXPECT_EQ(enviados(), 0);

    // Without --sim the question is answered No: nothing is written, and the exit says so.
    const Execucao sem = executa(QStringList { "gerar", "--empresa", "1", "--pedidos", "2" } + periodo());
    EXPECT_EQ(sem.codigo, 1);
    EXPECT_TRUE(sem.erros.contains("--sim")) << sem.erros.toStdString();
    EXPECT_FALSE(QDir(pasta()).exists());

    const Execucao run
        = executa(QStringList { "gerar", "--empresa", "1", "--pedidos", "2", "--sim" } + periodo());
    EXPECT_EQ(run.codigo, 0) << run.erros.toStdString();
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(run.saida.contains("Arquivo gravado: " + pasta() + "/REMESSA_PEDIDO-"))
        << run.saida.toStdString();
    EXPECT_TRUE(run.saida.contains("1 pedido(s) registrado(s) como enviado(s).")) << run.saida.toStdString();
    EXPECT_EQ(db().scalar("SELECT string_agg(sequencial_pedido::text, ',') FROM norax_ven.pedido_integracao")
                  .toString(),
        "2");
}

// A list with nothing to send is a day with nothing to do: said, and no failure.
TEST_F(CliGerarTest, NothingToSendIsSaid)
{
    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* saida;
        const char* erro;
    } casos[] = {
        { { "gerar", "--empresa", "1", "--previa", "--de", "2026-01-05", "--ate", "2026-01-06" }, 0,
            "Nada a gerar: nenhum pedido na lista pendentes da empresa 1 de 05/01/2026 a 06/01/2026.\n", "" },
        { { "gerar", "--empresa", "1", "--lista", "enviados", "--sim", "--de", "2026-01-05", "--ate",
              "2026-01-06" },
            0, "Nada a gerar: nenhum pedido na lista enviados da empresa 1 de 05/01/2026 a 06/01/2026.\n",
            "" },
    };
    for (const Caso& c : casos) {
        const Execucao r = executa(c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo) << c.argumentos.join(' ').toStdString();
        EXPECT_EQ(r.saida, QString::fromUtf8(c.saida)) << c.argumentos.join(' ').toStdString();
        EXPECT_EQ(r.erros, QString::fromUtf8(c.erro)) << c.argumentos.join(' ').toStdString();
    }
    EXPECT_EQ(enviados(), 0);
}

TEST_F(CliGerarTest, ArgumentsAndLoads)
{
    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* erro;
    } casos[] = {
        { { "gerar", "--empresa", "1", "--lista", "inconsistentes" }, 2,
            "--lista deve ser pendentes ou enviados" },
        { { "gerar", "--empresa", "1", "--pedidos", "9", "--sim" }, 1,
            "o pedido 9 não está entre os pendentes" },
        { { "carga", "--empresa", "1" }, 2, "escolha uma carga" },
        { { "carga", "--empresa", "1", "--clientes" }, 2, "--clientes precisa de --de e --ate" },
        { { "carga", "--empresa", "1", "--veiculos", "77", "--sim" }, 1, "veículos ativos inexistentes: 77" },
    };
    for (const Caso& c : casos) {
        QStringList args = c.argumentos;
        if (args.first() == "gerar")
            args << periodo();
        const Execucao r = executa(args);
        EXPECT_EQ(r.codigo, c.codigo) << args.join(' ').toStdString();
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.erro))) << r.erros.toStdString();
    }

    const Execucao clientes = executa(QStringList { "carga", "--empresa", "1", "--clientes" } + periodo());
    EXPECT_EQ(clientes.codigo, 0) << clientes.erros.toStdString();
    EXPECT_TRUE(clientes.saida.contains("Arquivo gravado: " + pasta() + "/REMESSA_CLIENTE-"))
        << clientes.saida.toStdString();
}

// `carga` offers each planner what the window offers it, and lists the family/group pairs
// that --produtos takes.
TEST_F(CliGerarTest, LoadsTheWindowOffers)
{
    const Execucao grupos = executa({ "carga", "--empresa", "1", "--grupos" });
    EXPECT_EQ(grupos.codigo, 0) << grupos.erros.toStdString();
    EXPECT_TRUE(grupos.saida.section(u'\n', 0, 0).contains("CODIGO_FAMILIA")) << grupos.saida.toStdString();
    EXPECT_TRUE(grupos.saida.section(u'\n', 0, 0).contains("CODIGO_GRUPO")) << grupos.saida.toStdString();

    struct Caso {
        int layout;
        QStringList carga;
        const char* oferecidas;
    } casos[] = {
        { 1, { "--clientes", "--de", "2026-03-10", "--ate", "2026-03-10" }, "nenhuma" },
        { 4, { "--produtos", "1:1", "--sim" }, "--veiculos" },
        { 5, { "--veiculos", "77", "--sim" }, "--produtos, --clientes" },
    };
    for (const Caso& c : casos) {
        db().exec("UPDATE norax_ven.parametros SET layout_exportacao_dados = :l WHERE codigo_empresa = 1",
            { { "l", c.layout } });
        const Execucao r = executa(QStringList { "carga", "--empresa", "1" } + c.carga);
        EXPECT_EQ(r.codigo, 1) << c.layout;
        EXPECT_EQ(r.erros,
            QStringLiteral(
                "Erro: a janela não oferece esta carga inicial ao roteirizador da empresa 1; cargas "
                "oferecidas: %1. Nada foi gerado.\n")
                .arg(QString::fromUtf8(c.oferecidas)))
            << c.layout;
    }
    EXPECT_FALSE(QDir(pasta()).exists());
}
