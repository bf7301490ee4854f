// Toll posting of PathFind routes: the trip record and its toll item, in a run and on
// their own, and what the run records when the register is incomplete.
#include "import/DespesaPedagio.h"
#include "console/DadosConsole.h"
#include "import/CenarioRetorno.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace rot::test
{
namespace
{

using namespace retorno;

class DespesaPedagioTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
    }
    QString texto(const QString& sql) { return db().scalar(sql).toString(); }
    QStringList descricoes(const ExecucaoRetorno& e)
    {
        QStringList out;
        for (const auto& i : e.detalhes.inconsistencias)
            out << QStringLiteral("%1|%2|%3").arg(i.pedido).arg(i.placa, i.descricao);
        return out;
    }
    static QString viagem()
    {
        return "SELECT concat_ws('|', l.codigo_equipamento, l.codigo_proprietario, l.data_viagem = "
               "CURRENT_DATE,"
               " l.data_final_viagem = CURRENT_DATE, l.quantidade_entrega, l.km_inicial, l.km_final,"
               " l.sequencial_romaneio = r.sequencial_romaneio, l.id_categoria_viagem)"
               " FROM norax_fro.lancamento_despesa l JOIN norax_ven.romaneio r USING (sequencial_romaneio)";
    }
    static QString item()
    {
        return "SELECT concat_ws('|', sequencial_tipo_despesa, data_ocorrencia = CURRENT_DATE, valor_despesa,"
               " id_grupo_despesa, origem, codigo_fornecedor, situacao_aprovacao, usuario_criacao = "
               "session_user)"
               " FROM norax_fro.item_lancamento_despesa";
    }
};

TEST_F(DespesaPedagioTest, ViagemEItemDaRota)
{
    for (const auto& [aprovacao, situacao] :
        QList<std::pair<QVariant, QString>> { { 1, "P" }, { 0, "A" }, { QVariant(), "A" } }) {
        TestDatabase banco;
        cenarioRetorno(banco.db());
        cadastroPedagio(banco.db(), kEmpresaPathFind);
        banco.db().exec("UPDATE norax_fro.tipo_despesa SET necessita_aprovacao = :a", { { "a", aprovacao } });
        Importacao importacao(banco.db());
        const ExecucaoRetorno e
            = importacao.pathFind(arquivoFixo("pathfind_limpo.txt"), kEmpresaPathFind, 50);
        ASSERT_GT(e.resultado, 0) << e.mensagens.join('\n').toStdString();
        EXPECT_EQ(banco.db().scalar(viagem()).toString(), "3|7|t|t|2|0|123.45|t|4");
        EXPECT_EQ(
            banco.db().scalar(item()).toString(), QStringLiteral("50|t|45.67|5|A|803|%1|t").arg(situacao));
    }
}

TEST_F(DespesaPedagioTest, SemPedagioOuSemTipoNadaEhLancado)
{
    cadastroPedagio(db(), kEmpresaPathFind);
    Importacao importacao(db());
    EXPECT_GT(importacao
                  .pathFind(arquivoDe({ linhaCabecalho("DEF-5678", 1, "10", "0.00"),
                                linhaParada("DEF-5678", 1, 10, 301) }),
                      kEmpresaPathFind, 50)
                  .resultado,
        0);
    EXPECT_GT(importacao
                  .pathFind(arquivoDe({ linhaCabecalho("DEF-5678", 1, "10", "9.90"),
                                linhaParada("DEF-5678", 1, 10, 303) }),
                      kEmpresaPathFind, 0)
                  .resultado,
        0);
    EXPECT_EQ(texto("SELECT count(*) FROM norax_fro.lancamento_despesa"), "0");
}

TEST_F(DespesaPedagioTest, ViagemExistenteAtualizadaNoLugar)
{
    cadastroPedagio(db(), kEmpresaPathFind, true);
    veiculo(db(), 4, "GHI-0001");
    db().exec("INSERT INTO norax_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (40, 3)");
    db().exec(
        "INSERT INTO norax_fro.lancamento_despesa (sequencial_controle, codigo_equipamento, data_viagem,"
        " quantidade_entrega, km_inicial, km_final, sequencial_romaneio, id_categoria_viagem)"
        " VALUES (900, 4, DATE '2026-01-02', 9, 1, 2, 40, 4)");
    db().exec(
        "INSERT INTO norax_fro.item_lancamento_despesa (sequencial_item_lancamento, sequencial_controle,"
        " sequencial_tipo_despesa, data_ocorrencia, valor_despesa, origem, situacao_aprovacao)"
        " VALUES (901, 900, 50, DATE '2026-01-02', 1.00, 'M', 'A')");
    db().begin();
    const CadastroPedagio cadastro = leCadastroPedagio(db(), kEmpresaPathFind, 50);
    for (const char* valor : { "12.34", "56.78" }) {
        const QStringList mensagens = lancaDespesaPedagio(db(), cadastro,
            { .romaneio = 40,
                .veiculo = 3,
                .entregas = 5,
                .kmInicial = Decimal(0),
                .kmFinal = Decimal::deTexto("88.8"),
                .valor = Decimal::deTexto(valor) });
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    }
    db().commit();
    // The same record and the same item, changed; the trip date (and the missing owner) as they were.
    EXPECT_EQ(
        texto(
            "SELECT string_agg(concat_ws('|', sequencial_controle, codigo_equipamento, codigo_proprietario,"
            " data_viagem, data_final_viagem = CURRENT_DATE, quantidade_entrega, km_inicial, km_final), ';')"
            " FROM norax_fro.lancamento_despesa"),
        "900|3|2026-01-02|t|5|0|88.8");
    EXPECT_EQ(texto("SELECT string_agg(concat_ws('|', sequencial_item_lancamento, valor_despesa, origem,"
                    " situacao_aprovacao, codigo_fornecedor), ';') FROM norax_fro.item_lancamento_despesa"),
        "901|56.78|A|P|803");
}

TEST_F(DespesaPedagioTest, CadastroIncompletoViraInconsistenciaDaRota)
{
    const QString semCategoria
        = QString::fromUtf8("Não foi configurado a Categoria de Viagem no Parametros de Vendas.");
    const QString semFornecedor = QString::fromUtf8("Não Existe nenhuma Fornecedor vinculados a Empresa.");
    const QByteArray duasRotas
        = arquivoDe({ linhaCabecalho("DEF-5678", 1, "10", "5"), linhaParada("DEF-5678", 1, 10, 301),
            linhaCabecalho("DEF-5678", 1, "20", "0"), linhaParada("DEF-5678", 1, 10, 303),
            linhaCabecalho("DEF-5678", 1, "30", "7"), linhaParada("DEF-5678", 1, 11, 302) });
    struct Caso {
        const char* ajuste;
        QStringList esperado;
    };
    for (const Caso& c : {
             Caso { "UPDATE norax_ven.parametros SET id_categoria_viagem = NULL",
                 { "0|DEF-5678|" + semCategoria, "0|DEF-5678|" + semCategoria } },
             Caso { "DELETE FROM norax_mat.fornecedor",
                 { "0|DEF-5678|" + semFornecedor, "0|DEF-5678|" + semFornecedor } },
         }) {
        TestDatabase banco;
        cenarioRetorno(banco.db());
        cadastroPedagio(banco.db(), kEmpresaPathFind);
        banco.db().exec(QString::fromUtf8(c.ajuste));
        const QString antes = estadoDoBanco(banco.db());
        Importacao importacao(banco.db());
        const ExecucaoRetorno e = importacao.pathFind(duasRotas, kEmpresaPathFind, 50);
        EXPECT_EQ(e.resultado, 0);
        EXPECT_EQ(descricoes(e), c.esperado) << c.ajuste; // one per route with a toll
        EXPECT_EQ(e.mensagens, QStringList({ mensagemInconsistencias() }));
        EXPECT_EQ(estadoDoBanco(banco.db()), antes);
    }
}

TEST_F(DespesaPedagioTest, VeiculoDesconhecidoComPedagio)
{
    cadastroPedagio(db(), kEmpresaPathFind);
    const QString antes = estadoDoBanco(db());
    Importacao importacao(db());
    const ExecucaoRetorno e = importacao.pathFind(
        arquivoDe({ linhaCabecalho("ZZZ-9999", 1, "10", "5"), linhaParada("ZZZ-9999", 1, 10, 301) }),
        kEmpresaPathFind, 50);
    EXPECT_EQ(e.resultado, 0);
    const QStringList d = descricoes(e);
    // Reported twice (the toll looks the vehicle up again); the database's refusals of the
    // trip record and of its item follow, in its own words, and the run goes on to the end.
    ASSERT_EQ(d.size(), 4) << d.join('\n').toStdString();
    EXPECT_EQ(d[0], QString::fromUtf8("0|ZZZ-9999|Veículo não cadastrado."));
    EXPECT_EQ(d[1], d[0]);
    EXPECT_TRUE(d[2].contains("lancamento_despesa")) << d[2].toStdString();
    EXPECT_TRUE(d[3].contains("sequencial_controle")) << d[3].toStdString();
    EXPECT_EQ(estadoDoBanco(db()), antes);
}

TEST_F(DespesaPedagioTest, RecusaDoBancoNaoDerrubaATransacaoDaExecucao)
{
    // A distance below the initial km is refused by the trip record's check; the refusal
    // is recorded and the other route is still posted within the same transaction.
    cadastroPedagio(db(), kEmpresaPathFind);
    db().exec("INSERT INTO norax_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (40, 3), (41, 3)");
    db().begin();
    const QList<QStringList> mensagens
        = lancaDespesasPedagio(db(), leCadastroPedagio(db(), kEmpresaPathFind, 50),
            { { .romaneio = 40,
                  .veiculo = 3,
                  .entregas = 1,
                  .kmInicial = Decimal(0),
                  .kmFinal = Decimal(-5),
                  .valor = Decimal(1) },
                { .romaneio = 41,
                    .veiculo = 3,
                    .entregas = 1,
                    .kmInicial = Decimal(0),
                    .kmFinal = Decimal(5),
                    .valor = Decimal(2) } });
    EXPECT_FALSE(db().transactionFailed());
    ASSERT_EQ(mensagens.size(), 2);
    ASSERT_FALSE(mensagens[0].isEmpty());
    EXPECT_TRUE(mensagens[0].join('\n').contains("ck_lancamento_despesa_km"))
        << mensagens[0].join('\n').toStdString();
    EXPECT_TRUE(mensagens[1].isEmpty()) << mensagens[1].join('\n').toStdString();
    db().commit();
    // Route 41's trip and toll item stay; route 40 has neither.
    EXPECT_EQ(
        texto("SELECT string_agg(concat_ws('|', l.sequencial_romaneio, l.km_final, i.valor_despesa), ';')"
              " FROM norax_fro.lancamento_despesa l"
              " LEFT JOIN norax_fro.item_lancamento_despesa i USING (sequencial_controle)"),
        "41|5|2.00");
}

} // namespace
} // namespace rot::test
