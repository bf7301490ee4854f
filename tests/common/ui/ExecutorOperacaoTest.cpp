// The one runner of window actions.
#include "common/ui/ExecutorOperacao.h"
#include "common/Error.h"
#include "common/InteracaoRoteirizada.h"
#include "common/ui/Excecoes.h"
#include "common/ui/InteracaoQt.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>
#include <QToolBar>

using namespace rot;
using namespace rot::ui;

namespace
{

class Executor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        painel = new QWidget(&janela);
        barra = new QProgressBar(painel);
        rotulo = new QLabel(painel);
        ferramentas = new QToolBar(&janela);
        interacao = std::make_unique<InteracaoQt>(&janela, painel, barra, rotulo);
        janela.show();
        instalaManipulador(
            [this](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    }
    void TearDown() override { removeManipulador(); }

    ExecutorOperacao executor()
    {
        return ExecutorOperacao(ferramentas, [this]() -> Interacao& { return *interacao; });
    }

    QWidget janela;
    QWidget* painel = nullptr;
    QProgressBar* barra = nullptr;
    QLabel* rotulo = nullptr;
    QToolBar* ferramentas = nullptr;
    std::unique_ptr<InteracaoQt> interacao;
    QStringList erros;
};

} // namespace

TEST_F(Executor, BarraDesabilitadaDuranteAOperacaoQueNaoReentra)
{
    ExecutorOperacao e = executor();
    int execucoes = 0;
    bool barraDuranteAOperacao = true;
    bool segundaAceita = true;
    EXPECT_TRUE(e.executa(&janela, [&] {
        ++execucoes;
        barraDuranteAOperacao = ferramentas->isEnabled();
        interacao->progressoInicia(10, "Trabalhando...");
        // a click that reaches the window while it repaints
        segundaAceita = e.executa(&janela, [&] { ++execucoes; });
    }));
    EXPECT_EQ(execucoes, 1);
    EXPECT_FALSE(barraDuranteAOperacao);
    EXPECT_FALSE(segundaAceita);
    EXPECT_TRUE(ferramentas->isEnabled());
    EXPECT_FALSE(painel->isVisible());
    EXPECT_FALSE(e.ocupado());
}

TEST_F(Executor, ErroVaiParaAJanelaDeErroEAbandonoTerminaCalado)
{
    ExecutorOperacao e = executor();
    EXPECT_FALSE(e.executa(&janela, [&] {
        interacao->progressoInicia(5, "Gravando...");
        ASSERT_TRUE(painel->isVisible());
        throw Error("Falha ao gravar");
    }));
    EXPECT_EQ(erros, QStringList { "Falha ao gravar" });
    EXPECT_FALSE(painel->isVisible());
    EXPECT_TRUE(ferramentas->isEnabled());

    EXPECT_FALSE(e.executa(&janela, [&] {
        interacao->progressoInicia(5, "Gravando...");
        throw Abort();
    }));
    EXPECT_EQ(erros.size(), 1); // the abort said nothing more
    EXPECT_FALSE(painel->isVisible());

    // after an error the runner takes the next action
    bool rodou = false;
    EXPECT_TRUE(e.executa(&janela, [&] { rodou = true; }));
    EXPECT_TRUE(rodou);
}

TEST_F(Executor, BarraQueJaEstavaDesabilitadaContinuaAssim)
{
    ferramentas->setEnabled(false);
    ExecutorOperacao e = executor();
    e.executa(&janela, [] {});
    EXPECT_FALSE(ferramentas->isEnabled());
}

// A window whose seam is scripted (tests, the batch tool's answers) still gets its own
// progress panel hidden.
TEST_F(Executor, PainelDaJanelaEscondidoMesmoComOutraInteracao)
{
    InteracaoRoteirizada roteirizada;
    ExecutorOperacao e(
        ferramentas, [&]() -> Interacao& { return roteirizada; }, painel);
    painel->show();
    e.executa(&janela, [] { throw Error("falhou"); });
    EXPECT_FALSE(painel->isVisible());
    EXPECT_FALSE(roteirizada.progressoVisivel());
}
