// The error window: translation by the database, the fallback, and the accounting path.
#include "common/Error.h"
#include "host/DataModule_Library.h"
#include "host/ui/TF_Erro.h"
#include "host/ui/TF_ProcessarContabilizacaoInconsistencia.h"
#include "support/TestDatabase.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QPlainTextEdit>

using namespace rot;
using rot::test::DatabaseTest;

class JanelaErro : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        host_ = testDatabase().connect();
        modulo_ = std::make_unique<TDataModule_Library>();
        modulo_->adotaHandle(host_->handle());
        DataModule_Library = modulo_.get();
        janela_.exibeModal = [this](QDialog* d) {
            exibidas_ << d->objectName();
            if (auto* lista = qobject_cast<ui::TF_ProcessarContabilizacaoInconsistencia*>(d))
                linhasExibidas_ = lista->quantidade();
            if (falharAoExibir_)
                throw Error("falha ao exibir");
        };
    }
    void TearDown() override
    {
        DataModule_Library = nullptr;
        modulo_.reset();
        host_.reset();
        DatabaseTest::TearDown();
    }
    void insereInconsistencias(int n)
    {
        for (int i = 1; i <= n; ++i)
            // what the online accounting records before it raises its error
            host_->exec("SELECT NORAX_FIS.PKG_INCONSISTENCIA_CONTABIL_REGISTRA(1, NULL, :c, 'NF', :doc,"
                        " repeat('x', 300))",
                { { "c", i }, { "doc", QStringLiteral("DOC%1").arg(i) } });
    }
    int inconsistencias()
    {
        return host_->scalar("SELECT count(*) FROM NORAX_FIS.INCONSISTENCIA_CONTABILIZACAO").toInt();
    }

    std::unique_ptr<Database> host_;
    std::unique_ptr<TDataModule_Library> modulo_;
    ui::TF_Erro janela_;
    QStringList exibidas_;
    int linhasExibidas_ = -1;
    bool falharAoExibir_ = false;
};

TEST_F(JanelaErro, MostraOTextoDoBancoECopiaAsInformacoesTecnicas)
{
    db().exec("CREATE OR REPLACE FUNCTION NORAX.PKG_ERRO_MENSAGEM_ERRO(p_mensagem text) RETURNS text"
              " LANGUAGE sql AS $$ SELECT 'Traduzido: ' || p_mensagem $$");
    janela_.Translate(nullptr, Error("ERRO 123"));
    EXPECT_EQ(exibidas_, QStringList { "F_Erro" });
    EXPECT_EQ(janela_.memoMensagem->toPlainText(), "Traduzido: ERRO 123");
    janela_.CopiarInformacoesTecnicas();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        QStringLiteral("****** Mensagem Exibida ******\nTraduzido: ERRO 123\n\n"
                       "****** Mensagem Técnica ******\nERRO 123"));
}

// A failed statement: the window shows the database's sentence; the statement and the
// server's position only reach the technical information.
TEST_F(JanelaErro, SqlEPosicaoSoNasInformacoesTecnicas)
{
    try {
        db().exec("SELECT *\n  FROM norax.tabela_que_nao_existe");
        FAIL() << "statement succeeded";
    } catch (const Error& e) {
        janela_.Translate(nullptr, e);
    }
    const QString exibida = janela_.memoMensagem->toPlainText();
    EXPECT_TRUE(exibida.contains("tabela_que_nao_existe", Qt::CaseInsensitive)) << exibida.toStdString();
    EXPECT_FALSE(exibida.contains("SELECT")) << exibida.toStdString();
    EXPECT_FALSE(exibida.contains("LINE")) << exibida.toStdString();
    janela_.CopiarInformacoesTecnicas();
    const QString tecnica = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(tecnica.contains("SQLSTATE 42P01")) << tecnica.toStdString();
    EXPECT_TRUE(tecnica.contains("LINE 2:")) << tecnica.toStdString();
    EXPECT_TRUE(tecnica.contains("SQL: SELECT * FROM norax.tabela_que_nao_existe")) << tecnica.toStdString();
}

TEST_F(JanelaErro, SemTraducaoPossivelMostraAMensagemOriginal)
{
    db().exec("DROP FUNCTION NORAX.PKG_ERRO_MENSAGEM_ERRO(text)");
    janela_.Translate(nullptr, Error("conexão perdida"));
    EXPECT_EQ(janela_.memoMensagem->toPlainText(), "conexão perdida");
}

// The function answers, but with nothing to say: the window still says something.
TEST_F(JanelaErro, TraducaoNulaOuVaziaMostraAMensagemOriginal)
{
    for (const char* resposta : { "NULL", "''" }) {
        db().exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION NORAX.PKG_ERRO_MENSAGEM_ERRO(p_mensagem text) RETURNS text"
            " LANGUAGE sql AS $$ SELECT CAST(%1 AS text) $$")
                      .arg(QLatin1String(resposta)));
        exibidas_.clear();
        janela_.Translate(nullptr, Error("ERRO 456: valor inválido"));
        EXPECT_EQ(exibidas_, QStringList { "F_Erro" }) << resposta;
        EXPECT_EQ(janela_.memoMensagem->toPlainText(), "ERRO 456: valor inválido") << resposta;
        EXPECT_EQ(janela_.sMensagemTecnica, "ERRO 456: valor inválido") << resposta;
    }
}

TEST_F(JanelaErro, CaminhoContabilMostraListaELimpaSempre)
{
    insereInconsistencias(2);
    janela_.Translate(nullptr, Error("CTB_ONLINE"));
    EXPECT_EQ(exibidas_, QStringList { "F_ProcessarContabilizacaoInconsistencia" });
    EXPECT_EQ(linhasExibidas_, 2);
    EXPECT_EQ(inconsistencias(), 0);

    // nothing recorded: nothing shown at all
    exibidas_.clear();
    janela_.Translate(nullptr, Error("ORA-20001: CTB_ONLINE falha"));
    EXPECT_TRUE(exibidas_.isEmpty());

    // the list fails while shown: still cleared
    insereInconsistencias(1);
    falharAoExibir_ = true;
    EXPECT_THROW(janela_.Translate(nullptr, Error("CTB_ONLINE")), Error);
    EXPECT_EQ(inconsistencias(), 0);
}

TEST_F(JanelaErro, RelatorioContabilComCabecalho)
{
    db().exec(
        "INSERT INTO NORAX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'Norte Sul', '1')");
    host_->exec("SELECT NORAX.PKG_NORAX_SET_EMPRESA(1)");
    insereInconsistencias(1);
    host_->exec("SELECT NORAX_FIS.PKG_INCONSISTENCIA_CONTABIL_GRAVA_INCONSISTENCIA()");
    ui::TF_ProcessarContabilizacaoInconsistencia lista(*host_);
    EXPECT_EQ(lista.sEmpresaContabil, "NORTE SUL");
    lista.Q_InconsistenciaReabre();
    ASSERT_EQ(lista.quantidade(), 1);
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_EQ(lista.sPeriodoContabil, hoje + " a " + hoje);
    const QString html = lista.RelatorioHtml();
    EXPECT_TRUE(html.contains("Relação Inconsistências Contabilização"));
    EXPECT_TRUE(html.contains("DOC1"));
    // the description column is cut at 250 characters
    EXPECT_TRUE(html.contains(QString(250, u'x')));
    EXPECT_FALSE(html.contains(QString(251, u'x')));
}
