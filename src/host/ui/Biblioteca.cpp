#include "host/ui/Biblioteca.h"

#include "common/Error.h"
#include "common/Funcoes.h"
#include "common/Sessao.h"
#include "common/ui/Excecoes.h"
#include "common/ui/InteracaoQt.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "export/ui/OperacoesExportacao.h"
#include "host/DataModule_Library.h"
#include "host/ui/TF_Erro.h"
#include "host/ui/TF_PesquisaGlobal.h"
#include "import/ui/AbaRoteirizados.h"
#include "import/ui/ProcessarRetorno.h"
#include "monitoring/ui/OperacoesMonitoramento.h"
#include "monitoring/ui/TF_IntegracaoMonitoramentoViagens.h"

#include <cstdio>
#include <memory>
#include <QApplication>
#include <QLocale>

namespace rot::ui
{

namespace
{
// Exceptions escaping an event handler of an application the library created itself.
class AplicacaoBiblioteca : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            trataExcecao(receiver, e);
        }
        return false;
    }
};

int argc = 1;
char nomeAplicacao[] = "roteirizacao";
char* argv[] = { nomeAplicacao, nullptr };

bool temTela()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
} // namespace

Biblioteca& Biblioteca::instancia()
{
    static Biblioteca b;
    return b;
}

bool Biblioteca::garanteAplicacao()
{
    if (QCoreApplication::instance())
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (!temTela()) {
        std::fprintf(stderr,
            "roteirizacao: nenhuma tela disponível (DISPLAY não definido); "
            "a janela de integração não pode ser exibida\n");
        return false;
    }
    new AplicacaoBiblioteca(argc, argv); // lives as long as the process: Qt allows one per process
    return true;
}

void Biblioteca::criaObjetos()
{
    if (carregada_)
        return;
    objetos_.emplace_back(new TF_PesquisaGlobal(QStringLiteral("F_PesquisaGlobal")));
    objetos_.emplace_back(new TF_PesquisaGlobal(QStringLiteral("F_PesquisaGlobal2")));
    objetos_.emplace_back(new TF_PesquisaGlobal(QStringLiteral("F_PesquisaGlobal5")));
    objetos_.emplace_back(new TF_PesquisaGlobal(QStringLiteral("F_PesquisaGlobal5Report")));
    auto* erro = new TF_Erro;
    objetos_.emplace_back(erro);
    DataModule_Library = new TDataModule_Library(qApp);
    objetos_.emplace_back(DataModule_Library);
    carregada_ = true;
}

TF_Erro* Biblioteca::F_Erro() const
{
    return objetos_.size() > 4 ? qobject_cast<TF_Erro*>(objetos_[4].data()) : nullptr;
}

QDialog* Biblioteca::janelaIntegracao() const
{
    return F_IntegracaoPedidosRoteirizacao.data();
}

void Biblioteca::DBSync(pg_conn* handle)
{
    if (!garanteAplicacao())
        return;
    criaObjetos();
    TF_Erro* erro = F_Erro();
    instalaManipulador([erro](QObject* sender, const std::exception& e) {
        if (erro)
            erro->Translate(sender, e);
    });

    TDataModule_Library& dm = *DataModule_Library;
    // The host may synchronise again while a modeless console is open: the lists drop
    // their rows, and the console goes on with the new connection under the same Database1.
    dm.fechaDatasets();
    dm.adotaHandle(handle);
    const QString parametros = CarregaParametrosConexao(dm.Database1());
    dm.setParametros(parametros);
    dm.siLangDispatcher_Main.setAtivo(parametroInteiro(parametros, QStringLiteral("LANGUAGE"), 1));
}

void Biblioteca::Ex_F_IntegracaoPedidosRoteirizacao(bool modal)
{
    if (!garanteAplicacao())
        return;
    criaObjetos();
    // Owned here until it is shown modally or handed to the library's objects: a
    // failure on the way (the server clock cannot be read) frees it.
    auto janela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>(DataModule_Library->Database1());
    F_IntegracaoPedidosRoteirizacao = janela.get();
    // "Processar Retorno" runs the return import of the company's planner.
    ligaProcessarRetorno(*janela);
    // "Roteirizados": the imported runs, their details, undo and stored file.
    ligaAbaRoteirizados(*janela);
    // The console's widgets speak Brazilian Portuguese; the host's process locale
    // (QLocale's default) is the host's business and stays as it is.
    janela->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // DBSync closes every open list of the connection.
    QObject::connect(DataModule_Library, &TDataModule_Library::datasetsFechados, janela.get(),
        &TF_IntegracaoPedidosRoteirizacao::fechaListas);
    // The export's operations behind the console's buttons.
    ligaExportacao(*janela);
    // "Enviar" of a planner fed through the trip-monitoring engine (orders and vehicles).
    ligaMonitoramento(*janela);
    const QDateTime servidor = DataHoraServidor(DataModule_Library->Database1());
    const QDateTime local = relogioLocal();
    if (modal) {
        if (!relogiosCompativeis(servidor, local)) {
            InteracaoQt(nullptr).avisa(
                QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        } else if (exibeModal) {
            exibeModal(janela.get());
        } else {
            janela->exec();
        }
        return;
    }
    // Modeless: the window stays (hidden once closed) until the library is unloaded.
    objetos_.emplace_back(janela.get());
    janela.release()->show();
}

void Biblioteca::Ex_F_IntegracaoMonitoramentoViagens(qlonglong empresa, double romaneio, bool modal)
{
    if (!garanteAplicacao())
        return;
    criaObjetos();
    auto janela = std::make_unique<TF_IntegracaoMonitoramentoViagens>(DataModule_Library->Database1());
    janela->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    monitoring::MonitoramentoViagens& motor = janela->motor();
    motor.vCodigoEmpresa = empresa;
    motor.vSequencialRomaneio = romaneio;
    // Started from the manifest's billing: a Ravex run shows the manifest too.
    motor.vForm = QStringLiteral("Faturamento");
    if (modal) {
        if (exibeModal)
            exibeModal(janela.get());
        else
            janela->exec();
        return;
    }
    // Modeless: the window stays (hidden once closed) until the library is unloaded.
    objetos_.emplace_back(janela.get());
    janela.release()->show();
}

void Biblioteca::LibExit()
{
    removeManipulador();
    for (auto& objeto : objetos_) {
        QObject* o = objeto.data();
        objeto.clear();
        if (o == DataModule_Library)
            DataModule_Library = nullptr;
        delete o;
    }
    objetos_.clear();
    carregada_ = false;
}

} // namespace rot::ui
