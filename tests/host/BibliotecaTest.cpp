// The library's life in the host: DBSync adopts the connection and parameters, the
// window opens modal or modeless by the clock rule, LibExit frees everything.
#include "host/ui/Biblioteca.h"
#include "CaminhosTeste.h"
#include "common/Error.h"
#include "common/ModeloGrade.h"
#include "console/DadosConsole.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "host/DataModule_Library.h"
#include "host/ui/TF_Erro.h"
#include "support/ElementoJanela.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace rot;
using rot::test::DatabaseTest;

namespace
{
void escreveSessao(Database& db, const QString& idioma)
{
    db.exec("INSERT INTO NORAX.NORAX_SESSION (name, c_value, n_value) VALUES"
            " ('*BDE*DEFAULT COMPANY', '2', 1), ('*BDE*LANGUAGE', :idioma, 2)",
        { { "idioma", idioma } });
}

// The consoles among the application's windows, shown or not.
int consolesAbertos()
{
    int n = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == QLatin1String("F_IntegracaoPedidosRoteirizacao");
    return n;
}

QList<qlonglong> pedidosDe(const ModeloGrade& lista)
{
    QList<qlonglong> out;
    for (int i = 0; i < lista.totalLinhas(); ++i)
        out << lista.valor(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
    return out;
}

} // namespace

class BibliotecaHost : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        host_ = testDatabase().connect();
    }
    void TearDown() override
    {
        lib().LibExit();
        lib().exibeModal = nullptr;
        lib().relogioLocal = [] { return QDateTime::currentDateTime(); };
        host_.reset();
        DatabaseTest::TearDown();
    }
    static ui::Biblioteca& lib() { return ui::Biblioteca::instancia(); }
    std::unique_ptr<Database> host_;
};

TEST_F(BibliotecaHost, DBSyncAdotaConexaoParametrosEIdioma)
{
    escreveSessao(*host_, "2");
    lib().DBSync(host_->handle());
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_TRUE(DataModule_Library->conexaoAdotada());
    EXPECT_EQ(DataModule_Library->Database1().handle(), host_->handle());
    EXPECT_EQ(DataModule_Library->parametros(), "DEFAULT COMPANY=2\nLANGUAGE=2");
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.nomeAtivo(), "Spanish");
    ASSERT_NE(lib().F_Erro(), nullptr);

    // again without the host writing the rows: empty list, language 1
    lib().DBSync(host_->handle());
    EXPECT_EQ(DataModule_Library->parametros(), "");
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.ativo, 1);

    escreveSessao(*host_, "abc");
    lib().DBSync(host_->handle());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.ativo, 1);
}

TEST_F(BibliotecaHost, JanelaModalSegueORelogioEModelessFicaAteOFim)
{
    // the session's company (1) is one the user may see
    test::cadastroConsole(db());
    test::empresaConsole(db(), 1, 3);
    lib().DBSync(host_->handle());
    QStringList exibidas;
    QPointer<QDialog> ultima;
    lib().exibeModal = [&](QDialog* d) {
        exibidas << d->objectName();
        ultima = d;
    };

    // exactly three hours apart: shown, then freed
    lib().relogioLocal = [] { return QDateTime::currentDateTime().addSecs(3 * 3600 - 2); };
    lib().Ex_F_IntegracaoPedidosRoteirizacao(true);
    EXPECT_EQ(exibidas, QStringList { "F_IntegracaoPedidosRoteirizacao" });
    EXPECT_TRUE(ultima.isNull());

    // just past three hours: the warning instead, the window freed unseen
    exibidas.clear();
    lib().relogioLocal = [] { return QDateTime::currentDateTime().addSecs(3 * 3600 + 60); };
    QString aviso;
    QTimer vigia; // the box comes up inside Ex_F's own modal loop
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            aviso = box->text();
            box->accept();
        }
    });
    vigia.start();
    lib().Ex_F_IntegracaoPedidosRoteirizacao(true);
    EXPECT_EQ(aviso, "Data/hora do servidor é muito diferente do computador local.");
    EXPECT_TRUE(exibidas.isEmpty());
    EXPECT_EQ(lib().janelaIntegracao(), nullptr);

    // modeless with clocks a day apart: shown anyway, alive until LibExit
    lib().relogioLocal = [] { return QDateTime::currentDateTime().addDays(1); };
    lib().Ex_F_IntegracaoPedidosRoteirizacao(false);
    QPointer<QDialog> modeless = lib().janelaIntegracao();
    ASSERT_FALSE(modeless.isNull());
    EXPECT_TRUE(modeless->isVisible());
    modeless->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(modeless.isNull());
    lib().LibExit();
    EXPECT_TRUE(modeless.isNull());
    EXPECT_EQ(DataModule_Library, nullptr);
}

// The host may call DBSync again at any time, also with another connection while the
// modeless console is open: the console goes on with the new one, and the host may
// close the old one.
TEST_F(BibliotecaHost, SegundoDBSyncComAJanelaAbertaSegueNaNovaConexao)
{
    test::cadastroConsole(db());
    test::empresaConsole(db(), 1, 3);
    test::pedido(db(), { .numero = 101 });
    test::empresaCorrente(*host_, 1);
    lib().DBSync(host_->handle());
    QStringList erros;
    lib().F_Erro()->exibeModal = [&](QDialog*) { erros << lib().F_Erro()->memoMensagem->toPlainText(); };
    lib().Ex_F_IntegracaoPedidosRoteirizacao(false);
    auto* janela = qobject_cast<ui::TF_IntegracaoPedidosRoteirizacao*>(lib().janelaIntegracao());
    ASSERT_NE(janela, nullptr);
    rot::test::elemento<QToolButton>(*janela, "B_Localizar")->click();
    EXPECT_EQ(pedidosDe(janela->Q_Pedidos()), QList<qlonglong> { 101 });
    Database* banco = &DataModule_Library->Database1();

    std::unique_ptr<Database> segunda = testDatabase().connect();
    test::empresaCorrente(*segunda, 1);
    lib().DBSync(segunda->handle());
    // the lists dropped their rows; the same Database1, on the new connection
    EXPECT_FALSE(janela->Q_Pedidos().aberto());
    EXPECT_EQ(&DataModule_Library->Database1(), banco);
    EXPECT_EQ(&janela->database(), banco);
    EXPECT_EQ(banco->handle(), segunda->handle());
    host_.reset(); // the host closes the first connection

    test::pedido(db(), { .numero = 102 });
    rot::test::elemento<QToolButton>(*janela, "B_Localizar")->click();
    EXPECT_EQ(pedidosDe(janela->Q_Pedidos()), (QList<qlonglong> { 101, 102 }));
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    lib().LibExit();
}

// The console is freed when the server clock cannot be read while it opens.
TEST_F(BibliotecaHost, FalhaAoLerORelogioDoServidorNaoDeixaJanelaPerdida)
{
    lib().DBSync(host_->handle());
    ASSERT_EQ(consolesAbertos(), 0);
    // inside a failed transaction every statement of the host's connection fails
    host_->begin();
    EXPECT_THROW(host_->exec("SELECT 1/0"), Error);
    for (const bool modal : { true, false }) {
        EXPECT_THROW(lib().Ex_F_IntegracaoPedidosRoteirizacao(modal), Error) << modal;
        EXPECT_EQ(consolesAbertos(), 0) << modal;
        EXPECT_EQ(lib().janelaIntegracao(), nullptr) << modal;
    }
    host_->rollback();
}

// The library formats with its own locale; the host's process default stays the host's.
TEST_F(BibliotecaHost, OLocalePadraoDoHostNaoMuda)
{
    const QLocale doHost(QLocale::German, QLocale::Germany);
    const QLocale anterior;
    QLocale::setDefault(doHost);
    struct Restaura {
        QLocale locale;
        ~Restaura() { QLocale::setDefault(locale); }
    } restaura { anterior };

    test::cadastroConsole(db());
    test::empresaConsole(db(), 1, 3);
    lib().DBSync(host_->handle());
    lib().Ex_F_IntegracaoPedidosRoteirizacao(false);
    EXPECT_EQ(QLocale(), doHost);
    auto* janela = qobject_cast<ui::TF_IntegracaoPedidosRoteirizacao*>(lib().janelaIntegracao());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(rot::test::elemento<QDateEdit>(*janela, "edtDataInicial")->locale(),
        QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QDate hoje = rot::test::elemento<QDateEdit>(*janela, "edtDataFinal")->date();
    EXPECT_EQ(rot::test::elemento<QDateEdit>(*janela, "edtDataFinal")->text(),
        hoje.toString(QStringLiteral("dd/MM/yyyy")));
    lib().LibExit();
    EXPECT_EQ(QLocale(), doHost);
}

// The real plug-in, loaded by the stand-in host program in a process of its own.
TEST_F(BibliotecaHost, HostCarregaABibliotecaEChamaAsTresEntradas)
{
    const QString bin = QStringLiteral(ROT_BINARY_DIR);
    QProcess nm;
    nm.start("nm", { "-D", "--defined-only", bin + "/src/libroteirizacao.so" });
    ASSERT_TRUE(nm.waitForFinished(30000));
    QStringList exportadas;
    for (const QString& linha :
        QString::fromLatin1(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList partes = linha.split(' ', Qt::SkipEmptyParts);
        if (partes.size() == 3 && partes[1] == "T")
            exportadas << partes[2];
    }
    exportadas.sort();
    EXPECT_EQ(exportadas,
        (QStringList { "DBSync", "Ex_F_IntegracaoMonitoramentoViagens", "Ex_F_IntegracaoPedidosRoteirizacao",
            "LibExit" }));

    const auto roda = [&](const QProcessEnvironment& env, const QStringList& antes = {}) {
        QProcess host;
        host.setProcessEnvironment(env);
        QStringList argumentos = antes;
        argumentos << bin + "/hostsim/norax-host"
                   << "--library" << bin + "/src/libroteirizacao.so"
                   << "--dsn" << testDatabase().conninfo() << "--empresa"
                   << "3"
                   << "--modeless";
        host.start(argumentos.takeFirst(), argumentos);
        EXPECT_TRUE(host.waitForFinished(60000));
        EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
        return QString::fromUtf8(host.readAllStandardError());
    };
    db().exec("INSERT INTO NORAX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (3, 'Três', '3')");
    db().exec("INSERT INTO NORAX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (current_user, 3)");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // the entry points report their failures on standard error, prefixed with the library's name
    EXPECT_FALSE(roda(env).contains("roteirizacao:"));

    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    EXPECT_TRUE(roda(env).contains("nenhuma tela disponível"));

    // on a real X server (virtual here)
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty())
        GTEST_SKIP() << "xvfb-run not installed";
    const QString saida = roda(env, { "xvfb-run", "-a" });
    EXPECT_FALSE(saida.contains("roteirizacao:")) << saida.toStdString();
}

// The picture of the console is the stand-in host's business (--captura), taken from
// outside the plug-in; the plug-in itself takes none, whatever the environment says.
TEST_F(BibliotecaHost, HostTiraAFotoDoConsoleEAPluginNao)
{
    test::cadastroConsole(db());
    test::empresaConsole(db(), 3, 3);
    test::pedido(db(), { .numero = 101, .empresa = 3 });
    test::enviado(
        db(), test::pedido(db(), { .numero = 102, .empresa = 3 }), QStringLiteral("REMESSA_PEDIDO.TXT"));
    const QString bin = QStringLiteral(ROT_BINARY_DIR);
    QTemporaryDir pasta;
    const QString foto = pasta.filePath("console.png");
    const auto roda = [&](const QStringList& extras, const QProcessEnvironment& env) {
        QProcess host;
        host.setProcessEnvironment(env);
        host.start(bin + "/hostsim/norax-host",
            QStringList { "--library", bin + "/src/libroteirizacao.so", "--dsn", testDatabase().conninfo(),
                "--empresa", "3" }
                + extras);
        EXPECT_TRUE(host.waitForFinished(60000));
        EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");

    QProcessEnvironment antigo = env;
    antigo.insert("ROT_SCREENSHOT", foto);
    roda({ "--modeless" }, antigo);
    EXPECT_FALSE(QFileInfo::exists(foto));

    roda({ "--captura", foto, "--aba", "tabPedidoEnviado" }, env);
    // PNG signature, then the IHDR chunk with the picture's width and height
    QFile png(foto);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray cabecalho = png.read(24);
    ASSERT_EQ(cabecalho.size(), 24);
    EXPECT_EQ(cabecalho.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(cabecalho.mid(12, 4), "IHDR");
    const auto grande = [&](int pos) {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | quint8(cabecalho[pos + i]);
        return v;
    };
    EXPECT_GT(grande(16), 100u);
    EXPECT_GT(grande(20), 100u);
    // nothing left beside it: the picture was published whole
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList { "console.png" });
}

// A picture of another tab would pass for the one asked for: the host refuses a name that
// is no tab and a tab the company's layout hides, says which tabs there are, and saves
// nothing.
TEST_F(BibliotecaHost, HostRecusaFotoDeAbaInexistenteOuEscondidaPeloLayout)
{
    test::cadastroConsole(db());
    test::empresaConsole(db(), 1, 1); // hides the routed orders and the initial load
    test::empresaConsole(db(), 3, 3); // shows every tab
    test::empresaConsole(db(), 4, 4); // of the initial load, only the vehicles
    test::empresaConsole(db(), 5, 5); // of the initial load, products and customers once entered
    const QString bin = QStringLiteral(ROT_BINARY_DIR);
    QTemporaryDir pasta;
    const QString foto = pasta.filePath("console.png");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");

    struct Caso {
        int empresa;
        const char* aba;
        const char* motivo; // empty: the picture is taken
        QStringList listadas;
        QStringList omitidas;
    };
    const Caso casos[] = {
        { 3, "naoExiste", "não tem aba chamada naoExiste",
            { "tabPedidoRoteirizado (Roteirizados)", "tbProdutos (Produtos)" }, {} },
        { 3, "B_Localizar", "não tem aba chamada B_Localizar", { "tabPedidoPendente (Pendentes)" }, {} },
        { 1, "tabPedidoRoteirizado", "aba tabPedidoRoteirizado está escondida pelo layout",
            { "tabPedidoPendente (Pendentes)", "tabPedidoEnviado (Enviados)" },
            { "tabPedidoRoteirizado", "tbCargaInicial", "tbVeiculos" } },
        { 1, "tbVeiculos", "aba tbVeiculos está escondida pelo layout", { "tabPedidoEnviado (Enviados)" },
            { "tbCargaInicial" } },
        { 4, "tbProdutos", "aba tbProdutos está escondida pelo layout", { "tbVeiculos (Veículos)" },
            { "tbProdutos", "tbCargaClientes" } },
        { 4, "tbVeiculos", "", {}, {} },
        // Roadnet hides the vehicles' tab when the user enters the initial load.
        { 5, "tbVeiculos", "aba tbVeiculos está escondida pelo layout",
            { "tbProdutos (Produtos)", "tbCargaClientes (Clientes)", "tabPedidoRoteirizado (Roteirizados)" },
            { "tbVeiculos" } },
        { 5, "tbCargaClientes", "", {}, {} },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "empresa " << c.empresa << ", aba " << c.aba);
        QFile::remove(foto);
        QProcess host;
        host.setProcessEnvironment(env);
        host.start(bin + "/hostsim/norax-host",
            { "--library", bin + "/src/libroteirizacao.so", "--dsn", testDatabase().conninfo(), "--empresa",
                QString::number(c.empresa), "--captura", foto, "--aba", QString::fromUtf8(c.aba) });
        ASSERT_TRUE(host.waitForFinished(60000));
        const QString erros = QString::fromUtf8(host.readAllStandardError());
        if (*c.motivo == '\0') {
            EXPECT_EQ(host.exitCode(), 0) << erros.toStdString();
            EXPECT_TRUE(QFileInfo(foto).size() > 0);
            continue;
        }
        EXPECT_NE(host.exitCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(foto));
        EXPECT_TRUE(erros.contains(QString::fromUtf8(c.motivo))) << erros.toStdString();
        const QString lista = erros.section(QStringLiteral("abas desta empresa: "), 1);
        for (const QString& aba : c.listadas)
            EXPECT_TRUE(lista.contains(aba)) << aba.toStdString() << " in " << erros.toStdString();
        for (const QString& aba : c.omitidas)
            EXPECT_FALSE(lista.contains(aba)) << aba.toStdString() << " in " << erros.toStdString();
    }
}

// The stand-in host's usage text and its option errors, in Portuguese, naming the program.
TEST(HostSubstituto, ExplicaSuasOpcoes)
{
    const QString host = QStringLiteral(ROT_BINARY_DIR) + "/hostsim/norax-host";
    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    };
    const Caso casos[] = {
        { { "--help" }, 0, "uso: norax-host --library CAMINHO" },
        { { "--library", "x.so", "--desconhecida" }, 2, "norax-host: opção desconhecida: --desconhecida" },
        { { "--library", "x.so", "--empresa" }, 2, "norax-host: a opção --empresa precisa de um valor" },
        { { "--empresa", "3" }, 2, "norax-host: falta --library" },
        { { "--library", "x.so", "--aba", "tbVeiculos" }, 2, "norax-host: --aba só vale com --captura" },
    };
    for (const Caso& c : casos) {
        QProcess p;
        p.start(host, c.argumentos);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), c.codigo) << c.argumentos.join(' ').toStdString();
        const QString saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_TRUE(saida.contains(QString::fromUtf8(c.mensagem))) << saida.toStdString();
        if (c.codigo != 0) {
            EXPECT_TRUE(saida.contains("uso: norax-host")) << saida.toStdString();
        }
    }
}
