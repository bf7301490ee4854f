// The error-message function (PKG_ERRO.MENSAGEM_ERRO) turns raw database messages into
// the short text the error window shows.
#include "hostsim/HostDbDados.h"
#include "support/TestDatabase.h"

#include "common/Error.h"

using rot::test::DatabaseTest;

namespace
{

QString traduz(rot::Database& db, const QString& mensagem)
{
    return db
        .scalar(QStringLiteral("select NORAX.PKG_ERRO_MENSAGEM_ERRO(:1) mensagem"),
            { { QStringLiteral("1"), mensagem } })
        .toString();
}

// Message of the error a statement raises, as the database layer reports it.
QString erroDe(rot::Database& db, const QString& sql)
{
    try {
        db.exec(sql);
    } catch (const rot::Error& e) {
        return e.message();
    }
    ADD_FAILURE() << "statement did not fail: " << sql.toStdString();
    return {};
}

} // namespace

class MensagemErro : public DatabaseTest
{
};

TEST_F(MensagemErro, TraduzMensagensBrutas)
{
    struct Caso {
        QString bruta;
        QString esperada;
    };
    const Caso casos[] = {
        { QStringLiteral("ERROR:  duplicate key value violates unique constraint \"pk_pedido\"\n"
                         "DETAIL:  Key (sequencial_pedido)=(5) already exists."),
            QStringLiteral("Registro duplicado: já existe um registro com SEQUENCIAL_PEDIDO = 5.") },
        { QStringLiteral("duplicate key value violates unique constraint \"uk_produto_codigo\""),
            QStringLiteral(
                "Registro duplicado: a restrição UK_PRODUTO_CODIGO não permite valores repetidos.") },
        { QStringLiteral("ERROR:  insert or update on table \"pedido\" violates foreign key constraint "
                         "\"fk_pedido_cliente\"\n"
                         "DETAIL:  Key (codigo_cliente)=(999) is not present in table \"cliente\"."),
            QStringLiteral(
                "Registro relacionado não encontrado: CODIGO_CLIENTE = 999 não existe em CLIENTE.") },
        { QStringLiteral(
              "update or delete on table \"cliente\" violates foreign key constraint \"fk_pedido_cliente\" "
              "on table \"pedido\""),
            QStringLiteral("O registro de CLIENTE não pode ser excluído ou alterado: existem registros "
                           "dependentes em PEDIDO.") },
        { QStringLiteral("null value in column \"codigo_empresa\" of relation \"romaneio\" violates not-null "
                         "constraint"),
            QStringLiteral("Campo obrigatório não informado: CODIGO_EMPRESA (ROMANEIO).") },
        { QStringLiteral("new row for relation \"pedido\" violates check constraint \"ck_pedido_fechado\""),
            QStringLiteral("Valor inválido em PEDIDO: a restrição CK_PEDIDO_FECHADO não foi atendida.") },
        { QStringLiteral("value too long for type character varying(2)"),
            QStringLiteral("Valor maior que o tamanho permitido para o campo (2 caracteres).") },
        { QStringLiteral("ERROR:  division by zero"), QStringLiteral("Divisão por zero.") },
        { QStringLiteral("invalid input syntax for type numeric: \"12,5x\""),
            QStringLiteral("Valor numérico inválido: \"12,5x\".") },
        { QStringLiteral("date/time field value out of range: \"30/02/2026\""),
            QStringLiteral("Data inválida: \"30/02/2026\".") },
        { QStringLiteral("deadlock detected"),
            QStringLiteral("Conflito com outro usuário ao gravar os dados. Tente novamente.") },
        // the system's own messages keep their words, without the technical wrapping
        { QStringLiteral("ERROR:  Empresa 9 não cadastrada.\nCONTEXT:  PL/pgSQL function "
                         "norax.pkg_norax_set_empresa(numeric) "
                         "line 5 at RAISE"),
            QStringLiteral("Empresa 9 não cadastrada.") },
        { QStringLiteral("P0001: ERRO: Saldo insuficiente para o lançamento."),
            QStringLiteral("Saldo insuficiente para o lançamento.") },
        { QStringLiteral("Sequence NORAX_VEN.SQ_X não existe!"),
            QStringLiteral("Sequence NORAX_VEN.SQ_X não existe!") },
        { QStringLiteral("  \n"), QStringLiteral("") },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(traduz(db(), c.bruta), c.esperada) << c.bruta.toStdString();
}

TEST_F(MensagemErro, NuloDevolveNulo)
{
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT NORAX.PKG_ERRO_MENSAGEM_ERRO(NULL)")).isNull());
}

// The messages come from the server as the database layer reports them: the translation
// must recognise those, not only hand-written samples.
TEST_F(MensagemErro, TraduzErrosReaisDoServidor)
{
    rot::test::cadastroMinimo(db());
    const QString duplicado = erroDe(db(),
        QStringLiteral("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social, cgc) "
                       "VALUES (1, 'Outra', '55.555.555/0001-55')"));
    EXPECT_EQ(traduz(db(), duplicado),
        QStringLiteral("Registro duplicado: a restrição PK_EMPRESA não permite valores repetidos."));

    const QString semPai = erroDe(db(),
        QStringLiteral("INSERT INTO norax_ven.pedido (codigo_empresa, data_emissao, situacao, "
                       "codigo_cliente) VALUES (1, CURRENT_DATE, 'L', 999)"));
    EXPECT_EQ(traduz(db(), semPai),
        QStringLiteral("Registro relacionado não encontrado: a gravação em PEDIDO viola a restrição "
                       "FK_PEDIDO_CLIENTE."));

    rot::test::novoPedido(db(), 500);
    const QString comFilhos
        = erroDe(db(), QStringLiteral("DELETE FROM norax_fin.cliente WHERE codigo_cliente = 10"));
    EXPECT_EQ(traduz(db(), comFilhos),
        QStringLiteral("O registro de CLIENTE não pode ser excluído ou alterado: existem registros "
                       "dependentes em PEDIDO."));

    const QString obrigatorio
        = erroDe(db(), QStringLiteral("INSERT INTO norax_ven.romaneio (sequencial_romaneio) VALUES (1)"));
    EXPECT_EQ(traduz(db(), obrigatorio),
        QStringLiteral("Campo obrigatório não informado: CODIGO_EMPRESA (ROMANEIO)."));

    const QString longo = erroDe(db(), QStringLiteral("UPDATE norax_fin.cliente SET uf = 'SPX'"));
    EXPECT_EQ(traduz(db(), longo),
        QStringLiteral("Valor maior que o tamanho permitido para o campo (2 caracteres)."));

    const QString divisao = erroDe(db(), QStringLiteral("SELECT 1 / 0"));
    EXPECT_EQ(traduz(db(), divisao), QStringLiteral("Divisão por zero."));

    const QString empresa = erroDe(db(), QStringLiteral("SELECT NORAX.PKG_NORAX_SET_EMPRESA(77)"));
    EXPECT_EQ(traduz(db(), empresa), QStringLiteral("Empresa 77 não cadastrada."));
}
