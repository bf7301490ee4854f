// The ticked keys written to the connection's own NORAX.CLAUSULA_IN.
#include "console/ListasChaves.h"
#include "support/TestDatabase.h"

using namespace rot;
using rot::test::DatabaseTest;

namespace
{

class ListasChavesTest : public DatabaseTest
{
protected:
    QList<qlonglong> chave(Database& conexao, int chave)
    {
        const Result r
            = conexao.exec("SELECT NUMERO FROM NORAX.CLAUSULA_IN WHERE CHAVE = :chave ORDER BY NUMERO",
                { { "chave", chave } });
        QList<qlonglong> valores;
        for (int i = 0; i < r.rowCount(); ++i)
            valores << r.value(i, "NUMERO").toLongLong();
        return valores;
    }
    QList<qlonglong> chave(int c) { return chave(db(), c); }
};

} // namespace

TEST_F(ListasChavesTest, CadaListaNaSuaChaveSubstituindoASelecaoAnterior)
{
    db().exec("INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 777), (2, 777), (5, 1)");

    EXPECT_EQ(GravaPedidosSelecionados(db(), { 30, 10, 9000000001LL }), 3);
    EXPECT_EQ(chave(1), (QList<qlonglong> { 10, 30, 9000000001LL }));
    EXPECT_EQ(chave(2), QList<qlonglong> { 777 });

    EXPECT_EQ(GravaVeiculosSelecionados(db(), { 7 }), 1);
    EXPECT_EQ(chave(2), QList<qlonglong> { 7 });

    // an empty selection empties the key
    EXPECT_EQ(GravaPedidosSelecionados(db(), {}), 0);
    EXPECT_TRUE(chave(1).isEmpty());
    EXPECT_EQ(chave(5), QList<qlonglong> { 1 });
}

TEST_F(ListasChavesTest, FamiliasEGruposDosProdutos)
{
    // family 1 with group 10 and family 2 with group 20: a product of family 1 in
    // group 20 qualifies as well, since the keys are read separately
    EXPECT_EQ(GravaProdutosSelecionados(db(), { { 1, 10 }, { 2, 20 } }), 2);
    EXPECT_EQ(chave(3), (QList<qlonglong> { 1, 2 }));
    EXPECT_EQ(chave(4), (QList<qlonglong> { 10, 20 }));

    // one row per ticked group, so a family ticked twice appears twice
    EXPECT_EQ(GravaProdutosSelecionados(db(), { { 1, 10 }, { 1, 11 } }), 2);
    EXPECT_EQ(chave(3), (QList<qlonglong> { 1, 1 }));
    EXPECT_EQ(chave(4), (QList<qlonglong> { 10, 11 }));

    EXPECT_EQ(GravaProdutosSelecionados(db(), {}), 0);
    EXPECT_TRUE(chave(3).isEmpty());
    EXPECT_TRUE(chave(4).isEmpty());
}

TEST_F(ListasChavesTest, CadaConexaoVeSoASuaLista)
{
    const auto outra = testDatabase().connect();
    GravaPedidosSelecionados(db(), { 1, 2 });
    GravaPedidosSelecionados(*outra, { 3 });
    EXPECT_EQ(chave(db(), 1), (QList<qlonglong> { 1, 2 }));
    EXPECT_EQ(chave(*outra, 1), QList<qlonglong> { 3 });
    // emptying one connection's key leaves the other's alone
    GravaPedidosSelecionados(*outra, {});
    EXPECT_EQ(chave(db(), 1), (QList<qlonglong> { 1, 2 }));
}

TEST_F(ListasChavesTest, UmaSelecaoGrandeNumaInstrucao)
{
    QList<qlonglong> pedidos;
    for (qlonglong n = 1; n <= 5000; ++n)
        pedidos << n;
    EXPECT_EQ(GravaPedidosSelecionados(db(), pedidos), 5000);
    EXPECT_EQ(
        db().scalar("SELECT count(DISTINCT NUMERO) FROM NORAX.CLAUSULA_IN WHERE CHAVE = 1").toInt(), 5000);
}
