// The lists of the "Carga Inicial" page against the stand-in host database.
#include "console/DadosConsole.h"

#include "console/ListasCargaInicial.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <QDate>

using namespace rot;

namespace
{
class ListasCargaInicial : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        test::cadastroConsole(db());
        test::empresaConsole(db(), 1, 3);
    }
    Result clientes(int dias = 10)
    {
        return abreCargaClientes(db(), 1, QDate::currentDate().addDays(-dias), QDate::currentDate());
    }
};
} // namespace

TEST_F(ListasCargaInicial, ProdutosSaoOsGruposAtivosPorFamiliaEGrupo)
{
    const Result r = abreProdutos(db());
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.value(0, "CODIGO_FAMILIA").toInt(), 1);
    EXPECT_EQ(r.value(0, "FAMILIA").toString(), "Laticínios");
    EXPECT_EQ(r.value(0, "GRUPO").toString(), "Queijos");
    EXPECT_EQ(r.value(1, "CODIGO_GRUPO").toInt(), 20);
    EXPECT_EQ(r.value(1, "SELECIONADO").toInt(), 0);
}

TEST_F(ListasCargaInicial, VeiculosAtivosDeTodasAsEmpresasComDescricoesOpcionais)
{
    db().exec(
        QStringLiteral("INSERT INTO norax_fro.modelo (codigo_modelo, descricao) VALUES (1, 'Accelo 1016')"));
    test::veiculo(db(), 9, QStringLiteral("DEF4G56"));
    test::veiculo(db(), 7, QStringLiteral("ABC1D23"), true, QStringLiteral("R-7"));
    test::veiculo(db(), 8, QStringLiteral("XYZ9K87"), false);
    db().exec(
        QStringLiteral("UPDATE norax_fro.equipamento SET codigo_modelo = 1 WHERE codigo_equipamento = 9"));
    const Result r = abreVeiculos(db());
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.value(0, "CODIGO").toLongLong(), 7);
    EXPECT_EQ(r.value(0, "ID_INTEGRACAO_RAVEX").toString(), "R-7");
    EXPECT_TRUE(r.value(0, "MODELO").isNull());
    EXPECT_EQ(r.value(1, "MODELO").toString(), "Accelo 1016");
    EXPECT_EQ(r.value(1, "NUMERO_PLACA").toString(), "DEF4G56");
}

TEST_F(ListasCargaInicial, ClientesUmaLinhaPorLocalDeEntregaSemOsSoCancelados)
{
    test::pedido(db(), { .numero = 1, .cliente = 11 });
    test::pedido(db(), { .numero = 2, .cliente = 11 });
    test::pedido(db(), { .numero = 3, .situacao = QStringLiteral("C"), .cliente = 10 });
    const Result r = clientes();
    ASSERT_EQ(r.rowCount(), 2);
    QStringList enderecos { r.value(0, "ENDERECO").toString(), r.value(1, "ENDERECO").toString() };
    enderecos.sort();
    EXPECT_EQ(enderecos, (QStringList { "Rua da Praia,", "Rua do Porto,7" }));
    EXPECT_EQ(r.value(0, "CODIGO_CLIENTE").toLongLong(), 11);
    EXPECT_EQ(r.value(0, "RAZAO_SOCIAL").toString(), "Padaria Pão Quente Ltda"); // only capitals are replaced
    EXPECT_EQ(r.value(0, "MUNICIPIO").toString(), "Santos");
    EXPECT_EQ(r.value(0, "ESTADO").toString(), "SP");
    EXPECT_EQ(r.value(0, "CNPJ").toString(), "44444444000144");
    EXPECT_EQ(r.value(0, "SITUACAO").toString(), "0");
    EXPECT_EQ(r.value(0, "HORA_INICIAL").toString(), "0000");
}

TEST_F(ListasCargaInicial, ClienteSemLocalUsaOProprioEnderecoECortaORestante)
{
    db().exec(QStringLiteral(
        "UPDATE norax_fin.cliente SET endereco = rpad('Rodovia Anhanguera km 100 pista sul', 48, '.'), "
        "numero = '1234', razao_social = 'MERCEARIA SÃO JOSÉ LTDA', latitude = '-22.9056123456' WHERE "
        "codigo_cliente = 10"));
    test::pedido(db(), { .numero = 1, .cliente = 10 });
    const Result r = clientes();
    ASSERT_EQ(r.rowCount(), 1);
    // 48 + ",1234" passes 50: the street is cut to 49 - 4 characters
    EXPECT_EQ(r.value(0, "ENDERECO").toString(),
        QStringLiteral("Rodovia Anhanguera km 100 pista sul.........,1234"));
    EXPECT_EQ(r.value(0, "CEP").toString(), "13010100");
    EXPECT_EQ(r.value(0, "LATITUDE").toString(), "-22.905612");
    EXPECT_EQ(r.value(0, "RAZAO_SOCIAL").toString(), "MERCEARIA SAO JOSÉ LTDA");
}

TEST_F(ListasCargaInicial, ClientesForaDoPeriodoOuNoExteriorFicamDeFora)
{
    test::pedido(db(), { .numero = 1, .diasAtras = 30, .cliente = 10 });
    db().exec(QStringLiteral("UPDATE norax_fin.local_entrega SET uf = 'ex' WHERE codigo_cliente = 11"));
    test::pedido(db(), { .numero = 2, .cliente = 11 });
    EXPECT_EQ(clientes().rowCount(), 0);
    EXPECT_EQ(clientes(31).rowCount(), 1);
}

TEST_F(ListasCargaInicial, EmpresaQueFiltraPorFaturamentoUsaADataDeFaturamento)
{
    db().exec(QStringLiteral(
        "UPDATE norax_ven.parametros SET roteirizar_pedidos_filtro = 'F' WHERE codigo_empresa = 1"));
    test::pedido(db(), { .numero = 1, .cliente = 10 });
    EXPECT_EQ(clientes().rowCount(), 0); // not billed yet
    db().exec(QStringLiteral(
        "UPDATE norax_ven.pedido SET data_faturamento = CURRENT_DATE WHERE sequencial_pedido = 1"));
    EXPECT_EQ(clientes().rowCount(), 1);
}
