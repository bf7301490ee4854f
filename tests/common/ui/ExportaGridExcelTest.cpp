// The file choice, the questions and the messages around the grid export.
#include "common/ui/ExportaGridExcel.h"
#include "common/Error.h"
#include "common/InteracaoRoteirizada.h"
#include "common/ui/GradeExemplo.h"
#include "support/planilha/LeituraPlanilha.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>

namespace
{

using rot::Resposta;
using rot::TipoMensagem;

const QString pergunta = QStringLiteral("Arquivo já existe. Deseja substituí-lo?");
const QString concluida = QStringLiteral("Exportação do grid concluída.");
const QByteArray conteudoAntigo = QByteArrayLiteral("planilha de ontem");

class ExportaGridExcelTest : public ::testing::Test
{
protected:
    QString caminho(const char* nome) const { return pasta.filePath(QString::fromUtf8(nome)); }
    void criaArquivoAntigo(const QString& arquivo) const
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudoAntigo);
    }
    QByteArray conteudo(const QString& arquivo) const
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList arquivosNaPasta() const
    {
        return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir pasta;
    teste::GradeExemplo exemplo;
    rot::InteracaoRoteirizada interacao;
};

TEST_F(ExportaGridExcelTest, SeletorDeArquivoEMensagemFinal)
{
    interacao.enfileiraArquivo(caminho("conferencia.xlsx"));
    rot::ui::ExportaGridExcel(exemplo.grade, interacao);

    // No default suffix: a name without extension is refused rather than completed.
    EXPECT_EQ(interacao.ultimoSeletor(),
        QStringList({ QStringLiteral("Exportar dados do grid"),
            QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"), QString() }));
    ASSERT_EQ(interacao.mensagens().size(), 1);
    EXPECT_EQ(interacao.mensagens()[0].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(interacao.mensagens()[0].texto, concluida);
    EXPECT_EQ(
        teste::leXlsx(caminho("conferencia.xlsx")).abas.at(0).celula(0, 2).texto, QStringLiteral("Pedido"));
}

TEST_F(ExportaGridExcelTest, CancelarNaoGravaNemAvisa)
{
    rot::ui::ExportaGridExcel(exemplo.grade, interacao);
    EXPECT_TRUE(interacao.mensagens().isEmpty());
    EXPECT_TRUE(arquivosNaPasta().isEmpty());
}

struct CasoEscolha {
    const char* descricao;
    bool existe;
    std::optional<Resposta> resposta; // the answer to the overwrite question, if asked
    bool devolveNome;
};

TEST_F(ExportaGridExcelTest, EscolhaPerguntaSoQuandoOArquivoExiste)
{
    const CasoEscolha casos[] = {
        { "arquivo novo", false, std::nullopt, true },
        { "existente, substituir", true, Resposta::Sim, true },
        { "existente, não substituir", true, Resposta::Nao, false },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        rot::InteracaoRoteirizada roteiro;
        const QString arquivo = caminho("escolha.xls");
        QFile::remove(arquivo);
        if (caso.existe)
            criaArquivoAntigo(arquivo);
        roteiro.enfileiraArquivo(arquivo);
        if (caso.resposta)
            roteiro.enfileiraResposta(*caso.resposta);

        EXPECT_EQ(rot::ui::EscolheArquivoExcel(roteiro), caso.devolveNome ? arquivo : QString());
        if (caso.resposta) {
            ASSERT_EQ(roteiro.mensagens().size(), 1);
            EXPECT_EQ(roteiro.mensagens()[0].tipo, TipoMensagem::Confirmacao);
            EXPECT_EQ(roteiro.mensagens()[0].texto, pergunta);
        } else {
            EXPECT_TRUE(roteiro.mensagens().isEmpty());
        }
    }
}

TEST_F(ExportaGridExcelTest, ArquivoExistenteSoESubstituidoComSim)
{
    for (const Resposta resposta : { Resposta::Nao, Resposta::Sim }) {
        const bool substitui = resposta == Resposta::Sim;
        SCOPED_TRACE(substitui ? "Sim" : "Não");
        rot::InteracaoRoteirizada roteiro;
        const QString arquivo = caminho(substitui ? "sim.xls" : "nao.xls");
        criaArquivoAntigo(arquivo);
        roteiro.enfileiraArquivo(arquivo);
        roteiro.enfileiraResposta(resposta);

        rot::ui::ExportaGridExcel(exemplo.grade, roteiro);

        if (substitui) {
            EXPECT_EQ(roteiro.textos(), QStringList({ pergunta, concluida }));
            EXPECT_EQ(teste::leXls(arquivo).abas.at(0).celula(1, 3).texto, QStringLiteral("Bar do Zé"));
        } else {
            EXPECT_EQ(roteiro.textos(), QStringList({ pergunta }));
            EXPECT_EQ(conteudo(arquivo), conteudoAntigo);
        }
    }
    EXPECT_EQ(arquivosNaPasta(), QStringList({ QStringLiteral("nao.xls"), QStringLiteral("sim.xls") }));
}

TEST_F(ExportaGridExcelTest, OutraExtensaoRecusadaSemGravar)
{
    for (const char* nome : { "grade.csv", "grade", "grade.", "grade.xls.bak", "grade.xlsm" }) {
        SCOPED_TRACE(nome);
        rot::InteracaoRoteirizada roteiro;
        roteiro.enfileiraArquivo(caminho(nome));
        try {
            rot::ui::ExportaGridExcel(exemplo.grade, roteiro);
            ADD_FAILURE() << "exportou";
        } catch (const rot::Error& erro) {
            EXPECT_EQ(erro.message(), QStringLiteral("Extensão de arquivo não suportada!"));
        }
        EXPECT_TRUE(roteiro.mensagens().isEmpty());
    }
    EXPECT_TRUE(arquivosNaPasta().isEmpty());

    // Replacing an existing file of another kind is refused too, and the file stays.
    const QString existente = caminho("pedidos.csv");
    criaArquivoAntigo(existente);
    interacao.enfileiraArquivo(existente);
    interacao.enfileiraResposta(Resposta::Sim);
    EXPECT_THROW(rot::ui::ExportaGridExcel(exemplo.grade, interacao), rot::Error);
    EXPECT_EQ(interacao.textos(), QStringList({ pergunta }));
    EXPECT_EQ(conteudo(existente), conteudoAntigo);
}

TEST_F(ExportaGridExcelTest, FalhaAoGravarNaoEAnunciadaComoConcluida)
{
    interacao.enfileiraArquivo(pasta.filePath(QStringLiteral("não existe/grade.xlsx")));
    EXPECT_THROW(rot::ui::ExportaGridExcel(exemplo.grade, interacao), rot::Error);
    EXPECT_TRUE(interacao.mensagens().isEmpty());
    EXPECT_TRUE(
        QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
