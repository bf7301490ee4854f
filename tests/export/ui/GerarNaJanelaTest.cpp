// "Gerar" in the console window, offscreen, over the demo data of a PathFind company
// (layout 3): the registration check's dialog against the simulated document manager,
// then the remessa files in the company's export folder and the orders sent.
#include "CaminhosTeste.h"
#include "common/InteracaoRoteirizada.h"
#include "common/ModeloGrade.h"
#include "console/ui/GradeConsole.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "export/ui/OperacoesExportacao.h"
#include "export/ui/TF_ConsultaClienteSefazMultiSelecao.h"
#include "support/ElementoJanela.h"
#include "support/servicos/SimuladorServicos.h"
#include "support/TestDatabase.h"

#include <libpq-fe.h>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace rot;
using namespace rot::test;
using rot::ui::TF_IntegracaoPedidosRoteirizacao;

namespace
{

// The stand-in ERP's demo data, as the demo loads it.
void carregaDemo(Database& db)
{
    const QDir pasta(QStringLiteral(ROT_SOURCE_DIR "/hostsim/db/demo"));
    for (const QString& nome : pasta.entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name)) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        // As psql sends a script: the text as it is, several statements at once.
        PGresult* r = PQexec(db.handle(), f.readAll().constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        const std::string erro = PQresultErrorMessage(r);
        PQclear(r);
        ASSERT_TRUE(ok) << nome.toStdString() << ": " << erro;
    }
}

} // namespace

class GerarNaJanela : public DatabaseTest
{
protected:
    // The console of the host's company with the export wing, answering Sim, shown, its
    // pending orders of the last 60 days listed and all ticked; returns how many.
    int listaEMarcaPendentes(TF_IntegracaoPedidosRoteirizacao& janela, InteracaoRoteirizada& interacao)
    {
        interacao.setRespostaPadrao(Resposta::Sim);
        janela.usaInteracao(&interacao);
        ui::ligaExportacao(janela);
        janela.show();
        QCoreApplication::processEvents();
        rot::test::elemento<QDateEdit>(janela, "edtDataInicial")->setDate(QDate::currentDate().addDays(-60));
        rot::test::elemento<QDateEdit>(janela, "edtDataFinal")->setDate(QDate::currentDate());
        rot::test::elemento<QTabWidget>(janela, "pgPedidos")
            ->setCurrentWidget(rot::test::elemento<QWidget>(janela, "tabPedidoPendente"));
        rot::test::elemento<QToolButton>(janela, "B_Localizar")->click();
        janela.b_SelecionarTodosClick();
        return janela.Q_Pedidos().totalLinhas();
    }
};

TEST_F(GerarNaJanela, PathFindCompanyWritesItsFilesAfterTheRegistrationCheck)
{
    SimuladorServicos simulador(QStringLiteral(ROT_SOURCE_DIR "/hostsim/services/cenarios/demo"));
    ASSERT_TRUE(simulador.ok()) << simulador.erro().toStdString();
    carregaDemo(db());
    if (HasFatalFailure())
        return;
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    db().exec(
        QStringLiteral(
            "UPDATE norax_ven.parametros SET caminho_gravacao_arquivo_exp = :pasta WHERE codigo_empresa = 3"),
        { { "pasta", pasta.path() } });
    db().exec(QStringLiteral("UPDATE norax_nfe.parametros SET edoc_porta = :porta"),
        { { "porta", simulador.porta(QStringLiteral("edoc")) } });
    db().exec(QStringLiteral("SELECT norax.pkg_norax_set_empresa(3)"));

    TF_IntegracaoPedidosRoteirizacao janela(db());
    InteracaoRoteirizada interacao;
    const int pendentes = listaEMarcaPendentes(janela, interacao);
    ASSERT_EQ(rot::test::elemento<QComboBox>(janela, "cmbEmpresa")->currentData().toLongLong(), 3);
    ASSERT_GT(pendentes, 0);
    const auto enviados = [this] {
        return db()
            .scalar(
                QStringLiteral("SELECT count(*) FROM norax_ven.pedido_integracao PI JOIN norax_ven.pedido P "
                               "ON P.sequencial_pedido = PI.sequencial_pedido WHERE P.codigo_empresa = 3"))
            .toLongLong();
    };
    const auto bloqueados = [this] {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM norax_ven.pedido "
                                   "WHERE codigo_empresa = 3 AND situacao_sintegra = 'B'"))
            .toLongLong();
    };
    const qlonglong enviadosAntes = enviados();
    const qlonglong bloqueadosAntes = bloqueados();

    // The check's dialog shows its rows; the user closes it once the last one is in.
    int linhasConsulta = -1;
    QTimer fecha;
    QObject::connect(&fecha, &QTimer::timeout, [&] {
        auto* d = qobject_cast<ui::TF_ConsultaClienteSefazMultiSelecao*>(QApplication::activeModalWidget());
        if (d && d->consultaConcluida()) {
            linhasConsulta = d->memPedidos->rowCount();
            d->close();
        }
    });
    fecha.start(50);
    rot::test::elemento<QToolButton>(janela, "B_Gerar")->click();
    fecha.stop();

    EXPECT_GT(linhasConsulta, 0) << "the registration check's dialog was not shown";
    const QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), 3) << interacao.textos().join('\n').toStdString();
    EXPECT_TRUE(arquivos[0].startsWith("REMESSA_CLIENTE-"));
    EXPECT_TRUE(arquivos[1].startsWith("REMESSA_PEDIDO-"));
    EXPECT_TRUE(arquivos[2].startsWith("REMESSA_PRODUTO-"));
    // Every order still ticked after the check went out and left the pending list; a
    // customer the registry blocks keeps its order back.
    EXPECT_GT(enviados() - enviadosAntes, 0);
    EXPECT_EQ(janela.Q_Pedidos().totalLinhas(), 0);
    EXPECT_EQ(enviados() - enviadosAntes + bloqueados() - bloqueadosAntes, pendentes);
    EXPECT_TRUE(interacao.textos().contains(QStringLiteral("Arquivos gerados com sucesso!")))
        << interacao.textos().join('\n').toStdString();
}

// A company picked after the search closes every list and clears every tick: "Gerar"
// then works on the new company's (empty) selection and refuses, and nothing of the
// company searched before is written into either folder or recorded as sent.
TEST_F(GerarNaJanela, TrocaDeEmpresaDepoisDaBuscaNaoGeraNadaDaEmpresaAnterior)
{
    carregaDemo(db());
    if (HasFatalFailure())
        return;
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    db().exec(
        QStringLiteral(
            "UPDATE norax_ven.parametros SET caminho_gravacao_arquivo_exp = :pasta || '/' || codigo_empresa"),
        { { "pasta", pasta.path() } });
    // No order of the demo asks for the registration check here: the test is the lists'.
    db().exec(QStringLiteral("UPDATE norax_ven.pedido SET situacao_sintegra = 'H'"));
    db().exec(QStringLiteral("SELECT norax.pkg_norax_set_empresa(3)"));
    const auto enviados = [this] {
        return db().scalar(QStringLiteral("SELECT count(*) FROM norax_ven.pedido_integracao")).toLongLong();
    };
    const qlonglong enviadosAntes = enviados();

    TF_IntegracaoPedidosRoteirizacao janela(db());
    InteracaoRoteirizada interacao;
    ASSERT_GT(listaEMarcaPendentes(janela, interacao), 0);

    // The user picks company 5 (Roadnet) in the box.
    const int indice = rot::test::elemento<QComboBox>(janela, "cmbEmpresa")
                           ->findText(QStringLiteral("05 - "), Qt::MatchContains);
    ASSERT_GE(indice, 0);
    rot::test::elemento<QComboBox>(janela, "cmbEmpresa")->setCurrentIndex(indice);
    emit rot::test::elemento<QComboBox>(janela, "cmbEmpresa")->activated(indice);
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.Q_Pedidos().totalLinhas(), 0);
    EXPECT_FALSE(janela.Q_Pedidos().aberto());
    EXPECT_TRUE(rot::test::elemento<QStatusBar>(janela, "StatusBar1")
                    ->currentMessage()
                    .startsWith(QStringLiteral("Empresa alterada para 05 - ")))
        << rot::test::elemento<QStatusBar>(janela, "StatusBar1")->currentMessage().toStdString();

    const qsizetype ditosAntes = interacao.textos().size();
    rot::test::elemento<QToolButton>(janela, "B_Gerar")->click();
    EXPECT_EQ(interacao.textos().mid(ditosAntes),
        (QStringList {
            QStringLiteral("Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos "
                           "selecionados?"),
            QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por "
                           "favor verifique.") }));
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name).isEmpty());
    for (const char* empresa : { "3", "5" })
        EXPECT_TRUE(QDir(pasta.filePath(QString::fromLatin1(empresa))).entryList(QDir::Files).isEmpty())
            << empresa;
    EXPECT_EQ(enviados(), enviadosAntes);
}
