// The connection's company (PKG_NORAX) and the user/company permission rule.
#include "hostsim/HostDbDados.h"
#include "support/TestDatabase.h"

#include "common/Error.h"

using rot::test::DatabaseTest;

namespace
{
int empresaCorrente(rot::Database& db)
{
    return db.scalar(QStringLiteral("SELECT NORAX.PKG_NORAX_GET_EMPRESA() EMPRESA")).toInt();
}
} // namespace

class SessaoEmpresa : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        rot::test::cadastroMinimo(db());
    }
};

TEST_F(SessaoEmpresa, SemEscolhaValeAEmpresaPadraoDoHospedeiroOuUm)
{
    EXPECT_EQ(empresaCorrente(db()), 1);
    db().exec(QStringLiteral("INSERT INTO NORAX.NORAX_SESSION (name, c_value, n_value) "
                             "VALUES ('*BDE*DEFAULT COMPANY', '2', 3)"));
    EXPECT_EQ(empresaCorrente(db()), 2);
}

TEST_F(SessaoEmpresa, EscolhaValePorConexao)
{
    auto outra = testDatabase().connect();
    db().exec(
        QStringLiteral("SELECT NORAX.PKG_NORAX_SET_EMPRESA(:empresa)"), { { QStringLiteral("empresa"), 2 } });
    EXPECT_EQ(empresaCorrente(db()), 2);
    EXPECT_EQ(empresaCorrente(*outra), 1);
}

TEST_F(SessaoEmpresa, EmpresaInexistenteERecusadaEMantemAAnterior)
{
    db().exec(QStringLiteral("SELECT NORAX.PKG_NORAX_SET_EMPRESA(2)"));
    try {
        db().exec(QStringLiteral("SELECT NORAX.PKG_NORAX_SET_EMPRESA(:empresa)"),
            { { QStringLiteral("empresa"), 99 } });
        FAIL() << "company 99 does not exist";
    } catch (const rot::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Empresa 99 não cadastrada."));
    }
    EXPECT_EQ(empresaCorrente(db()), 2);
}

TEST_F(SessaoEmpresa, PermissaoPorUsuarioEEmpresa)
{
    rot::test::executa(db(),
        {
            QStringLiteral(
                "INSERT INTO norax.usuario_empresa (usuario, codigo_empresa) VALUES ('comercial', 1)"),
            QStringLiteral(
                "INSERT INTO norax.usuario_empresa (usuario, codigo_empresa) VALUES ('logistica', 0)"),
            QStringLiteral("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social, cgc, ativo) "
                           "VALUES (3, 'Filial Desativada Ltda', '44.444.444/0001-44', 0)"),
        });
    struct Caso {
        const char* usuario;
        int empresa;
        int esperado;
    };
    const Caso casos[] = {
        { "comercial", 1, 1 }, // granted
        { "COMERCIAL", 1, 1 }, // user names compare without case
        { "comercial", 2, 0 }, // not granted
        { "logistica", 2, 1 }, // company 0 grants every company
        { "logistica", 3, 0 }, // ... but never an inactive one
        { "logistica", 42, 0 }, // nor an unknown one
        { "ninguem", 1, 0 },
    };
    for (const Caso& c : casos) {
        const QVariant r = db().scalar(QStringLiteral("SELECT NORAX.PERMISSAO_EMPRESA(:empresa, :usuario)"),
            { { QStringLiteral("empresa"), c.empresa },
                { QStringLiteral("usuario"), QString::fromUtf8(c.usuario) } });
        EXPECT_EQ(r.toInt(), c.esperado) << c.usuario << " / " << c.empresa;
    }
}

TEST_F(SessaoEmpresa, PermissaoSemUsuarioUsaOUsuarioConectado)
{
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NORAX.PERMISSAO_EMPRESA(1)")).toInt(), 0);
    db().exec(QStringLiteral(
        "INSERT INTO norax.usuario_empresa (usuario, codigo_empresa) VALUES (current_user, 1)"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NORAX.PERMISSAO_EMPRESA(1)")).toInt(), 1);
    EXPECT_EQ(
        db()
            .scalar(QStringLiteral(
                "SELECT count(*) FROM NORAX_FIS.EMPRESA WHERE NORAX.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"))
            .toInt(),
        1);
}

TEST_F(SessaoEmpresa, ParametrosNlsDaoDatasDiaMesAnoENumerosComPonto)
{
    db().exec(QStringLiteral("SELECT NORAX.SET_NLS_PARAMETERS()"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT to_char(CAST(:d AS date), 'YYYY-MM-DD')"),
                      { { QStringLiteral("d"), QStringLiteral("05/12/2026") } })
                  .toString(),
        QStringLiteral("2026-12-05"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT to_char(12.5, 'FM9999999999999D00')")).toString(),
        QStringLiteral("12.50"));
}

TEST_F(SessaoEmpresa, SoNumeroETelefoneDaEntidade)
{
    rot::test::executa(db(),
        {
            QStringLiteral("INSERT INTO norax_ven.entidade_telefone (id_entidade, tipo_telefone, ddd, "
                           "numero, principal) "
                           "VALUES (10, 'F', '11', '3333-0000', 0)"),
            QStringLiteral("INSERT INTO norax_ven.entidade_telefone (id_entidade, tipo_telefone, ddd, "
                           "numero, principal) "
                           "VALUES (10, 'C', '11', '2694-3300', 1)"),
        });
    EXPECT_EQ(db().scalar(QStringLiteral(
                              "SELECT NORAX.SO_NUMERO(NORAX_VEN.PKG_ENTIDADE_TELEFONE_ENTIDADE(10, NULL))"))
                  .toString(),
        QStringLiteral("1126943300"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT NORAX_VEN.PKG_ENTIDADE_TELEFONE_ENTIDADE(10, 'F')")).toString(),
        QStringLiteral("(11) 3333-0000"));
    EXPECT_TRUE(
        db().scalar(QStringLiteral("SELECT NORAX_VEN.PKG_ENTIDADE_TELEFONE_ENTIDADE(999, NULL)")).isNull());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NORAX.SO_NUMERO('01.234-567 / x')")).toString(),
        QStringLiteral("01234567"));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT NORAX.SO_NUMERO('sem dígitos')")).isNull());
}
