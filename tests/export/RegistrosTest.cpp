// Export records built from the rows of an order grid.
#include "export/ColetaRegistros.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QHash>

using namespace rot;

namespace
{

// A grid of rows in display order, each a map of fields.
struct Grade {
    QList<QHash<QString, QVariant>> linhas;
    LinhasGrade fonte() const
    {
        return { int(linhas.size()),
            [this](int l, const QString& campo) { return linhas.at(l).value(campo); } };
    }
};

Grade gradeDeExemplo()
{
    Grade g;
    g.linhas = {
        { { "SELECIONADO", "1" }, { "SEQUENCIAL_PEDIDO", qlonglong(1001) },
            { "CODIGO_CLIENTE", qlonglong(101) }, { "PEDIDO_INATIVO", QVariant() }, { "TOTAL_PESO", 1234.5 },
            { "TOTAL_QTDE", QVariant() }, { "SITUACAO", "L" }, { "RAZAO_SOCIAL", " Padaria Conceição" },
            { "ENDERECO", "Rua São Sebastião, 123" }, { "CIDADE", "São Paulo" }, { "ESTADO", "São Paulo" },
            { "CEP", "1234567" }, { "TELEFONE", "1133334444" }, { "FAX", QVariant() },
            { "CODIGO_REPRESENTANTE", qlonglong(7) }, { "REPRESENTANTE", "Araújo" },
            { "VALOR_TOTAL", 15500.6422 }, { "DATA_ENTREGA", QDate(2026, 12, 13) },
            { "NOME_FANTAZIA", QString(60, 'N') }, { "NUMERO", "123" }, { "BAIRRO", "Jardim América" },
            { "UF", "SP" }, { "TEMPO_SERVICO", 20 }, { "SEQUENCIAL_REGIAO_VENDA", qlonglong(3) },
            { "NOME", "Região Metropolitana de São Paulo Norte" } },
        // not ticked
        { { "SELECIONADO", "0" }, { "SEQUENCIAL_PEDIDO", qlonglong(1002) },
            { "CODIGO_CLIENTE", qlonglong(102) } },
        // the same customer again, under other values: the first row wins
        { { "SELECIONADO", 1 }, { "SEQUENCIAL_PEDIDO", qlonglong(1003) },
            { "CODIGO_CLIENTE", qlonglong(101) }, { "PEDIDO_INATIVO", "S" }, { "TOTAL_PESO", 0.5 },
            { "TOTAL_QTDE", qlonglong(3) }, { "SITUACAO", "C" }, { "RAZAO_SOCIAL", "Outro nome" },
            { "VALOR_TOTAL", 0.995 } },
        { { "SELECIONADO", "1" }, { "SEQUENCIAL_PEDIDO", qlonglong(123456789012345678) },
            { "CODIGO_CLIENTE", qlonglong(104) }, { "RAZAO_SOCIAL", QString(70, 'R') }, { "SITUACAO", "L" } },
    };
    return g;
}

} // namespace

TEST(Registros, RoteirizadorEmOrdemDeExibicao)
{
    const Grade g = gradeDeExemplo();
    const RegistrosRoteirizador r = coletaRoteirizador(g.fonte(), QLocale(QStringLiteral("pt_BR")));

    ASSERT_EQ(r.pedidos.size(), 3);
    EXPECT_EQ(r.pedidos[0]->idCliente, "            101");
    EXPECT_EQ(r.pedidos[0]->pedidoInativo, " ");
    EXPECT_EQ(r.pedidos[0]->peso, "000001234,500000");
    EXPECT_EQ(r.pedidos[0]->volume, "000000000,000000");
    EXPECT_EQ(r.pedidos[0]->situacaoPedido, "L");
    EXPECT_EQ(r.pedidos[0]->situacaoIntegracao, "E");
    EXPECT_EQ(r.pedidos[1]->numeroPedido, "           1003");
    EXPECT_EQ(r.pedidos[1]->pedidoInativo, "S");
    EXPECT_EQ(r.pedidos[1]->peso, "000000000,500000");
    EXPECT_EQ(r.pedidos[1]->volume, "000000003,000000");
    EXPECT_EQ(r.pedidos[2]->numeroPedido, "123456789012345"); // cut, keeping the first characters

    ASSERT_EQ(r.clientes.size(), 2);
    const TClienteRoteirizador& c = *r.clientes[0];
    EXPECT_EQ(c.id, "            101");
    EXPECT_EQ(c.nome, " Padaria Conceição" + QString(42, ' ')); // padded, never trimmed
    EXPECT_EQ(c.endereco, "Rua São Sebastião, 123" + QString(28, ' '));
    EXPECT_EQ(c.cidade.size(), 30);
    EXPECT_EQ(c.estado, "São Paulo" + QString(11, ' '));
    EXPECT_EQ(c.cep, "   1234567");
    EXPECT_EQ(c.telefone, QString(10, ' ') + "1133334444");
    EXPECT_EQ(c.fax, QString(20, ' '));
    EXPECT_EQ(r.clientes[1]->nome, QString(60, 'R'));

    const QList<PedidoIntegrado> integrados = pedidosIntegrados(r.pedidos);
    ASSERT_EQ(integrados.size(), 3);
    EXPECT_EQ(integrados[1].sequencialPedido.trimmed(), "1003");
    EXPECT_EQ(integrados[1].situacaoPedido, "C");
    EXPECT_EQ(integrados[1].situacaoIntegracao, "E");
}

TEST(Registros, PadroesSeguemAsConfiguracoesRegionais)
{
    const Grade g = gradeDeExemplo();
    const RegistrosRoteirizador r = coletaRoteirizador(g.fonte(), QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(r.pedidos[0]->peso, "000001234.500000");

    const ListaRegistros<TPedidoRoadnet> br
        = coletaPedidosRoadnet(g.fonte(), QLocale(QStringLiteral("pt_BR")));
    ASSERT_EQ(br.size(), 3);
    EXPECT_EQ(br[0]->numeroPedido, "           1001");
    EXPECT_EQ(br[0]->codigoCliente, "            101");
    EXPECT_EQ(br[0]->codigoRepresentante, "7");
    EXPECT_EQ(br[0]->nomeRepresentante, "Araújo");
    EXPECT_EQ(br[0]->peso, "1234,500");
    EXPECT_EQ(br[0]->quantidade, "0,00");
    EXPECT_EQ(br[0]->valor, "15500,64");
    EXPECT_EQ(br[0]->dataEntrega, "13/12/2026");
    EXPECT_EQ(br[1]->valor, "1,00");
    EXPECT_EQ(br[1]->situacaoPedido, "C");
    const ListaRegistros<TPedidoRoadnet> us
        = coletaPedidosRoadnet(g.fonte(), QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(us[0]->peso, "1234.500");
}

TEST(Registros, RastreadorDaLinhaDaGrade)
{
    const Grade g = gradeDeExemplo();
    const QLocale br(QStringLiteral("pt_BR"));
    const TPedidoRastreador p = montaPedidoRastreador(g.fonte(), 0, br);
    EXPECT_EQ(p.Documento, "1001");
    EXPECT_EQ(p.CNPJCliente, "101");
    EXPECT_EQ(p.Nome, QString(50, 'N'));
    EXPECT_FALSE(p.DTRegistro.isValid());
    EXPECT_EQ(p.DTPrevistaOperacao, QDate(2026, 12, 13));
    EXPECT_EQ(p.Peso, Decimal::deTexto("1234.5"));
    EXPECT_EQ(p.Volume, Decimal(0));
    EXPECT_EQ(p.Valor, Decimal::deTexto("15500.6422"));
    EXPECT_EQ(p.TempoServico, Decimal(20));
    EXPECT_EQ(p.Numero, "123");
    EXPECT_EQ(p.Bairro, "Jardim América");
    EXPECT_EQ(p.EstadoUF, "SP");
    EXPECT_EQ(p.CEP, "1234567");
    EXPECT_EQ(p.situacaoIntegracao, "E");
    // a row without delivery date or street number (the sent list has no NUMERO)
    const TPedidoRastreador semData = montaPedidoRastreador(g.fonte(), 2, br);
    EXPECT_FALSE(semData.DTPrevistaOperacao.isValid());
    EXPECT_EQ(semData.Numero, "");

    const TClienteRastreador c = montaClienteRastreador(g.fonte(), 0, "I", br);
    EXPECT_EQ(c.IDEntrada, "I");
    EXPECT_EQ(c.CNPJ, "101");
    EXPECT_EQ(c.Nome, " Padaria Conceição");
    EXPECT_EQ(c.CodRegiao, "3");
    EXPECT_EQ(c.DescRegiao, "Região Metropolitana de São Pa");
    EXPECT_EQ(c.situacaoIntegracao, "E");
    ListaRegistros<TClienteRastreador> lista;
    lista.push_back(std::make_unique<TClienteRastreador>(c));
    const QList<ClienteIntegrado> integrados = clientesIntegrados(lista);
    ASSERT_EQ(integrados.size(), 1);
    EXPECT_EQ(integrados[0].codigoCliente, "101");
}

TEST(Registros, LinhaSemMarcaOuEscondidaNaoConta)
{
    Grade g;
    g.linhas = { { { "SELECIONADO", "0" }, { "SEQUENCIAL_PEDIDO", 1 } },
        { { "SELECIONADO", QVariant() }, { "SEQUENCIAL_PEDIDO", 2 } },
        { { "SELECIONADO", true }, { "SEQUENCIAL_PEDIDO", 3 } }, { { "SEQUENCIAL_PEDIDO", 4 } } };
    const ListaRegistros<TPedidoRoadnet> r
        = coletaPedidosRoadnet(g.fonte(), QLocale(QStringLiteral("pt_BR")));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]->numeroPedido.trimmed(), "3");
}

// The batch tool walks a query's rows instead of a grid.
class RegistrosDaConsulta : public rot::test::DatabaseTest
{
};

TEST_F(RegistrosDaConsulta, LinhasDeUmResultado)
{
    const Result r
        = db().exec("SELECT * FROM (VALUES ('1', 1001, 101, 12.5, 'L'), ('0', 1002, 102, 1, 'L'),"
                    " ('1', 1003, 101, NULL, 'C')) T(SELECIONADO, SEQUENCIAL_PEDIDO, CODIGO_CLIENTE,"
                    " TOTAL_PESO, SITUACAO)");
    const RegistrosRoteirizador registros = coletaRoteirizador(linhasDe(r), QLocale(QStringLiteral("pt_BR")));
    ASSERT_EQ(registros.pedidos.size(), 2);
    EXPECT_EQ(registros.pedidos[0]->peso, "000000012,500000");
    EXPECT_EQ(registros.pedidos[1]->numeroPedido, "           1003");
    EXPECT_EQ(registros.pedidos[1]->pedidoInativo, " "); // no such column: empty
    EXPECT_EQ(registros.clientes.size(), 1);
}

// The Visilog records keep every digit the database gave, beyond what a double holds.
TEST_F(RegistrosDaConsulta, RastreadorGuardaOsDigitosDoBanco)
{
    const Result r = db().exec("SELECT 1 AS SELECIONADO, 7 AS SEQUENCIAL_PEDIDO,"
                               " CAST('1234567890.1234567891' AS numeric) AS TOTAL_PESO,"
                               " CAST('0.1' AS numeric) AS TOTAL_QTDE, CAST(NULL AS numeric) AS VALOR_TOTAL,"
                               " CAST(20 AS numeric) AS TEMPO_SERVICO");
    const TPedidoRastreador p = montaPedidoRastreador(linhasDe(r), 0, QLocale(QStringLiteral("pt_BR")));
    EXPECT_EQ(p.Peso.toString(), "1234567890.1234567891");
    EXPECT_EQ(p.Volume.toString(), "0.1");
    EXPECT_EQ(p.Valor, Decimal(0));
    EXPECT_EQ(p.TempoServico, Decimal(20));
}
