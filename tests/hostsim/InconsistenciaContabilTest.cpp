// PKG_INCONSISTENCIA_CONTABIL: the problems of a failed online-accounting posting reach
// the user who caused it, survive the rollback of the posting, and are cleared after.
#include "hostsim/HostDbDados.h"
#include "support/TestDatabase.h"

#include "common/Error.h"

using rot::test::DatabaseTest;

namespace
{

void registra(rot::Database& db, const QString& documento, const QString& descricao)
{
    db.exec(QStringLiteral(
                "SELECT norax_fis.pkg_inconsistencia_contabil_registra(1, LOCALTIMESTAMP(0), :chave, 'NFS', "
                ":doc, :descricao)"),
        { { QStringLiteral("chave"), QStringLiteral("NF-") + documento },
            { QStringLiteral("doc"), documento }, { QStringLiteral("descricao"), descricao } });
}

int grava(rot::Database& db)
{
    return db.scalar(QStringLiteral("SELECT NORAX_FIS.PKG_INCONSISTENCIA_CONTABIL_GRAVA_INCONSISTENCIA()"))
        .toInt();
}

QStringList lista(rot::Database& db)
{
    const rot::Result r
        = db.exec(QStringLiteral("SELECT substr(DESCRICAO_ERRO, 1, 250) DESCRICAO "
                                 "FROM NORAX_FIS.INCONSISTENCIA_CONTABILIZACAO ORDER BY DATA, ESPECIE, "
                                 "ID_INCONSISTENCIA"));
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
        l << r.value(i, 0).toString();
    return l;
}

} // namespace

class InconsistenciaContabil : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        rot::test::cadastroMinimo(db());
    }
};

TEST_F(InconsistenciaContabil, RegistrosSobrevivemAoLancamentoDesfeitoEChegamAoUsuario)
{
    registra(db(), QStringLiteral("1001"), QStringLiteral("Conta contábil não informada para o CFOP 5102."));
    registra(db(), QStringLiteral("1001"), QStringLiteral("Centro de custo inativo."));

    // the posting that found them fails and is rolled back
    db().exec(QStringLiteral("BEGIN"));
    db().exec(QStringLiteral("UPDATE norax_fis.empresa SET telefone = '0' WHERE codigo_empresa = 1"));
    try {
        db().exec(QStringLiteral("SELECT 1 / 0 AS ctb_online"));
    } catch (const rot::Error&) {
    }
    db().exec(QStringLiteral("ROLLBACK"));

    EXPECT_EQ(grava(db()), 2);
    EXPECT_EQ(lista(db()),
        (QStringList { QStringLiteral("Conta contábil não informada para o CFOP 5102."),
            QStringLiteral("Centro de custo inativo.") }));
    // moved, not copied: a second call finds nothing new
    EXPECT_EQ(grava(db()), 0);
    EXPECT_EQ(lista(db()).size(), 2);

    db().exec(QStringLiteral("SELECT NORAX_FIS.PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA()"));
    db().exec(QStringLiteral("DELETE FROM NORAX_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    EXPECT_TRUE(lista(db()).isEmpty());
}

TEST_F(InconsistenciaContabil, CadaConexaoVeSoAsSuas)
{
    auto outra = testDatabase().connect();
    registra(db(), QStringLiteral("7"), QStringLiteral("Histórico padrão inexistente."));
    registra(*outra, QStringLiteral("8"), QStringLiteral("Lote contábil fechado."));

    EXPECT_EQ(grava(db()), 1);
    EXPECT_EQ(lista(db()), QStringList { QStringLiteral("Histórico padrão inexistente.") });
    EXPECT_TRUE(lista(*outra).isEmpty());

    // clearing one user's list leaves the other's pending problems alone
    db().exec(QStringLiteral("DELETE FROM NORAX_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    EXPECT_EQ(grava(*outra), 1);
    EXPECT_EQ(lista(*outra), QStringList { QStringLiteral("Lote contábil fechado.") });
}

TEST_F(InconsistenciaContabil, ZeraDescartaOQueNaoFoiGravado)
{
    registra(db(), QStringLiteral("9"), QStringLiteral("Conta bloqueada."));
    db().exec(QStringLiteral("SELECT NORAX_FIS.PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA()"));
    EXPECT_EQ(grava(db()), 0);
    EXPECT_TRUE(lista(db()).isEmpty());
}
