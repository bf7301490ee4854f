// Where the ERP starts a manifest's trip operations: the plug-in's trip-monitoring
// window for a company's manifest, in process and through the stand-in host program.
#include "CaminhosTeste.h"
#include "host/ui/Biblioteca.h"
#include "monitoring/ui/TF_IntegracaoMonitoramentoViagens.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>

using namespace rot;
using rot::test::DatabaseTest;

class ViagemHost : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO NORAX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (3, 'Três Ltda', "
                 "'3')",
                 "INSERT INTO NORAX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (current_user, 3)",
                 "INSERT INTO NORAX_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, USUARIO, SENHA, URL)"
                 " VALUES (2, 'Trafegus', 'u', 's', 'http://127.0.0.1:9/api')",
                 "INSERT INTO NORAX_VEN.PARAMETROS (CODIGO_EMPRESA, LAYOUT_INTEGRACAO, ID_API_CARGA_TRAFEGUS,"
                 " CODIGO_PGR_PADRAO) VALUES (3, 'T', 2, '1543')",
                 // a trip already sent and made effective
                 "INSERT INTO NORAX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO,"
                 " STATUS_MONITORAMENTO) VALUES (3010, 3, 'XYZ-9876', 2)",
             })
            db().exec(QString::fromUtf8(sql));
        host_ = testDatabase().connect();
    }
    void TearDown() override
    {
        lib().LibExit();
        lib().exibeModal = nullptr;
        host_.reset();
        DatabaseTest::TearDown();
    }
    static ui::Biblioteca& lib() { return ui::Biblioteca::instancia(); }
    std::unique_ptr<Database> host_;
};

// The window of that company's manifest with its three buttons; Envia runs the engine
// on that manifest (whose status refuses a second send, before any request).
TEST_F(ViagemHost, JanelaDoRomaneioComSeusBotoes)
{
    lib().DBSync(host_->handle());
    bool vista = false;
    lib().exibeModal = [&](QDialog* d) {
        auto* janela = qobject_cast<ui::TF_IntegracaoMonitoramentoViagens*>(d);
        ASSERT_NE(janela, nullptr);
        vista = true;
        EXPECT_EQ(janela->objectName(), "F_IntegracaoMonitoramentoViagens");
        janela->show(); // FormShow
        EXPECT_EQ(janela->motor().vCodigoEmpresa, 3);
        EXPECT_EQ(janela->lblRomaneio->text(), "3010");
        EXPECT_EQ(janela->lblPlaca->text(), "XYZ-9876");
        for (QPushButton* b : { janela->btn_Envia, janela->btnCorrige, janela->btnCancela })
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        janela->btn_Envia->click();
        EXPECT_TRUE(janela->memoRetorno->toPlainText().contains("Atenção Viagem Enviada!"))
            << janela->memoRetorno->toPlainText().toStdString();
        janela->hide();
    };
    lib().Ex_F_IntegracaoMonitoramentoViagens(3, 3010, true);
    EXPECT_TRUE(vista);
}

// The stand-in host opens it with --romaneio; the plug-in exports the entry point.
TEST_F(ViagemHost, HostAbreAJanelaDoRomaneio)
{
    const QString bin = QStringLiteral(ROT_BINARY_DIR);
    const auto roda = [&](const QStringList& extras) {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        host.setProcessEnvironment(env);
        host.start(bin + "/hostsim/norax-host",
            QStringList { "--library", bin + "/src/libroteirizacao.so", "--dsn", testDatabase().conninfo(),
                "--empresa", "3", "--modeless" }
                + extras);
        EXPECT_TRUE(host.waitForFinished(60000));
        return std::pair { host.exitCode(), QString::fromUtf8(host.readAllStandardError()) };
    };
    const auto [codigo, erros] = roda({ "--romaneio", "3010" });
    EXPECT_EQ(codigo, 0) << erros.toStdString();
    EXPECT_FALSE(erros.contains("roteirizacao:")) << erros.toStdString();
    EXPECT_EQ(roda({ "--romaneio", "abc" }).first, 2);
}
