// The batch tool's `sefaz` verb against the test database and the simulated registry.
#include "cli/ExecucaoCli.h"
#include "export/sefaz/CenarioSefaz.h"
#include "support/planilha/LeituraPlanilha.h"

#include <functional>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace rot;
using namespace rot::test;
using Modo = SimuladorServicos::Modo;

namespace
{

class CliSefazTest : public SefazTest
{
protected:
    Execucao sefaz(const QStringList& extra)
    {
        const QString hoje = QDate::currentDate().toString(Qt::ISODate);
        return executaCli(QStringList { "sefaz", "--empresa", "1", "--de", hoje, "--ate", hoje } + extra,
            { .conninfo = testDatabase().conninfo(), .arquivoConfig = config_.filePath("nenhum.ini") });
    }
    QTemporaryDir config_;
};

} // namespace

TEST_F(CliSefazTest, PrintsEachOrdersOutcomeAndBlocks)
{
    simulador().defineCadastroEdoc(QStringLiteral("20.000.000/0001-20"), QStringLiteral("SP"),
        respostaCadastro("111", { { "110000020", "1" } }));
    simulador().defineCadastroEdoc(QStringLiteral("21.000.000/0001-21"), QStringLiteral("SP"),
        respostaCadastro("111", { { "110000021", "0" } }));
    pedidoDe(1001, 20);
    pedidoDe(1002, 21);
    pedidoDe(1003, 22);

    // Only the orders named are ticked.
    const Execucao r = sefaz({ "--pedidos", "1001,1002" });
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    // tabela, the default: the dialog's captions, a row per order, the count under them.
    const QStringList linhas = r.saida.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 5) << r.saida.toStdString();
    EXPECT_TRUE(
        linhas.at(0).contains(QRegularExpression("^Pedido\\s+Cliente\\s+Situação Sefaz\\s+Bloqueado")))
        << linhas.at(0).toStdString();
    EXPECT_TRUE(
        linhas.at(2).contains(QRegularExpression("^\\s+1001\\s+20-Vendedor Um\\s+HABILITADO\\s+NÃO$")))
        << linhas.at(2).toStdString();
    EXPECT_TRUE(linhas.at(3).contains(QRegularExpression("^\\s+1002\\s+21-Vendedor Um\\s+BLOQUEADO\\s+SIM$")))
        << linhas.at(3).toStdString();
    EXPECT_EQ(linhas.at(4), "(2 pedidos consultados)");
    EXPECT_EQ(sintegra(1002).toString(), "B");
    EXPECT_TRUE(sintegra(1003).isNull());

    // The blocked order left the pending list; the others are all ticked now.
    const Execucao todos = sefaz({});
    EXPECT_EQ(todos.codigo, 0) << todos.erros.toStdString();
    EXPECT_FALSE(todos.saida.contains("1002"));
    EXPECT_TRUE(todos.saida.contains("1003")) << todos.saida.toStdString();
    EXPECT_EQ(sintegra(1003).toString(), "H"); // 259: not a taxpayer, exempt
}

// The outcome in the listing formats: csv with the fields named and the reason an order
// could not be checked, the workbook read back, a wrong format refused before any query.
TEST_F(CliSefazTest, OutcomeInTheListingFormats)
{
    simulador().defineCadastroEdoc(QStringLiteral("20.000.000/0001-20"), QStringLiteral("SP"),
        respostaCadastro("111", { { "110000020", "1" } }));
    pedidoDe(1001, 20);
    Execucao r = sefaz({ "--formato", "csv" });
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    // the customer's text keeps its leading blanks (printf "%8d"), quoted
    EXPECT_EQ(
        r.saida, "PEDIDO,CLIENTE,SITUACAO,BLOQUEADO,MOTIVO\n1001,\"      20-Vendedor Um\",HABILITADO,NÃO,\n");

    const QString planilha = config_.filePath("sefaz.xlsx");
    r = sefaz({ "--formato", "xlsx", "--saida", planilha });
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(r.saida, "Planilha gravada: " + planilha + " (1 pedido consultado)\n");
    const teste::PlanilhaLida lida = teste::leXlsx(planilha);
    ASSERT_EQ(lida.abas.size(), 1u);
    EXPECT_EQ(lida.abas[0].celula(0, 2).texto, QStringLiteral("Situação Sefaz"));
    EXPECT_EQ(lida.abas[0].celula(1, 0).numero, 1001.0);
    EXPECT_EQ(lida.abas[0].celula(1, 2).texto, "HABILITADO");

    const qsizetype consultas = simulador().requisicoes(QStringLiteral("edoc")).size();
    r = sefaz({ "--formato", "html" });
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains("--formato deve ser csv, tabela ou xlsx: html")) << r.erros.toStdString();
    EXPECT_EQ(simulador().requisicoes(QStringLiteral("edoc")).size(), consultas);
}

TEST_F(CliSefazTest, RefusesWhatItCannotCheck)
{
    pedidoDe(1001, 20, 2);
    const Execucao nada = sefaz({});
    EXPECT_EQ(nada.codigo, 0);
    EXPECT_EQ(nada.saida, QStringLiteral("Nenhum pedido marcado pede a consulta à Sefaz.\n"));

    const Execucao ausente = sefaz({ "--pedidos", "1001,4242" });
    EXPECT_EQ(ausente.codigo, 1);
    EXPECT_TRUE(ausente.erros.contains("4242")) << ausente.erros.toStdString();
    EXPECT_FALSE(ausente.erros.contains("1001"));

    const Execucao errado = sefaz({ "--pedidos", "10x" });
    EXPECT_EQ(errado.codigo, 2);
    EXPECT_TRUE(errado.erros.contains("--pedidos")) << errado.erros.toStdString();
    EXPECT_TRUE(simulador().requisicoes(QStringLiteral("edoc")).isEmpty());
}

// A customer that could not be consulted makes the run exit with its own code, so that a
// scheduled job sees an outage; so does the check's time running out.
TEST_F(CliSefazTest, ExitCodeSaysWhenACustomerWasNotConsulted)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* configuracao;
        int codigo;
    } casos[] = {
        { "todos respondidos", [] {}, "", 0 },
        { "serviço fora do ar", [] { simulador().defineModo(QStringLiteral("edoc"), Modo::Recusar); }, "",
            4 },
        { "tempo total esgotado",
            [] {
                simulador().defineCadastroEdoc(QStringLiteral("21.000.000/0001-21"), QStringLiteral("SP"),
                    respostaCadastro("111", { { "110000021", "1" } }), 4000);
            },
            "sefaz_tempo_total=1\n", 4 },
    };
    pedidoDe(1001, 20);
    pedidoDe(1002, 21);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        simulador().reinicia();
        simulador().defineCredenciaisEdoc(QStringLiteral("edoc"), QStringLiteral("segredo-edoc"));
        db().exec(QStringLiteral("DELETE FROM norax.cache_cadastro"));
        db().exec(QStringLiteral("UPDATE norax_ven.pedido SET situacao_sintegra = NULL"));
        c.prepara();
        QFile ini(config_.filePath("nenhum.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.configuracao);
        ini.close();
        const Execucao r = sefaz({});
        EXPECT_EQ(r.codigo, c.codigo) << r.saida.toStdString() << r.erros.toStdString();
        EXPECT_EQ(r.saida.contains("NAO CONSULTADO"), c.codigo == 4) << r.saida.toStdString();
    }
}
