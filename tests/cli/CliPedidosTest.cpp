// The batch tool's `pedidos` verb, run as a real process against the test database; its
// CSV read back by a reader of its own. And the tool's help against its table of verbs.
#include "cli/ExecucaoCli.h"
#include "cli/TabelaVerbos.h"
#include "common/diario/Diario.h"
#include "console/CenarioPedidos.h"
#include "console/ListasPedidos.h"
#include "support/planilha/LeituraPlanilha.h"
#include "support/TestDatabase.h"

#include <algorithm>
#include <QDir>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using namespace rot;
using namespace rot::test;

namespace
{

// RFC 4180: fields split by commas, quoted fields may hold commas, quotes ("") and
// line breaks.
QList<QStringList> leCsv(const QString& texto)
{
    QList<QStringList> linhas;
    QStringList linha;
    QString campo;
    bool aspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (aspas) {
            if (c == u'"' && i + 1 < texto.size() && texto[i + 1] == u'"') {
                campo += u'"';
                ++i;
            } else if (c == u'"') {
                aspas = false;
            } else {
                campo += c;
            }
        } else if (c == u'"') {
            aspas = true;
        } else if (c == u',') {
            linha << campo;
            campo.clear();
        } else if (c == u'\n') {
            linha << campo;
            linhas << linha;
            linha.clear();
            campo.clear();
        } else if (c != u'\r') {
            campo += c;
        }
    }
    if (!campo.isEmpty() || !linha.isEmpty())
        linhas << (linha << campo);
    return linhas;
}

class CliPedidosTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cadastroBase(db());
        insereCliente(db(),
            { .codigo = 300,
                .razaoSocial = "Bar \"do Zé\", Lanches",
                .nomeFantasia = "Zé, o Bar",
                .endereco = "Rua A",
                .bairro = QVariant() });
        inserePedido(db(), { .sequencial = 1, .horaInicial = 480, .horaFinal = 510 },
            { Item { .quantidade = 10, .tipo = "P", .pesoMedio = 4, .valorUnitario = 1.255 } });
        inserePedido(db(), { .sequencial = 2, .cliente = 300, .observacao = "linha 1\nlinha 2" });
        inserePedido(db(), { .sequencial = 3, .sintegra = "B" });
        inserePedido(db(), { .sequencial = 4 });
        registraEnvio(db(), 4, "E", "REMESSA_PEDIDO.TXT");
    }

    // comBanco: --dsn of the test database; papel: the ROT_PAPEL setting (null: unset,
    // so the installation default applies; empty: the login's own rights, no role).
    Execucao executa(
        const QStringList& argumentos, bool comBanco = true, const QString& papel = QStringLiteral(""))
    {
        // no installation settings of this machine: no settings file, the role as given
        return executaCli(argumentos,
            { .conninfo = comBanco ? testDatabase().conninfo() : QString(),
                .papel = papel,
                .colunas = colunasTerminal_,
                .arquivoConfig = config_.filePath(QStringLiteral("nenhum.ini")) });
    }

    QTemporaryDir config_;
    QString colunasTerminal_;
};

QStringList periodo()
{
    return { "--de", kDia.toString(Qt::ISODate), "--ate", kDia.toString(Qt::ISODate) };
}

} // namespace

TEST_F(CliPedidosTest, CsvComAsColunasEOsValoresDaLista)
{
    struct Caso {
        const char* lista;
        ListaPedidos qual;
        QList<qlonglong> pedidos;
    };
    const Caso casos[] = {
        { "pendentes", ListaPedidos::Pendentes, { 1, 2 } },
        { "inconsistentes", ListaPedidos::Inconsistentes, { 3 } },
        { "enviados", ListaPedidos::Enviados, { 4 } },
    };
    for (const Caso& c : casos) {
        const Execucao e
            = executa(QStringList { "pedidos", "--empresa", "1", "--lista", c.lista } + periodo());
        ASSERT_EQ(e.codigo, 0) << c.lista << ": " << e.erros.toStdString();
        const QList<QStringList> csv = leCsv(e.saida);
        const Result esperado = lista(db(), c.qual);
        ASSERT_EQ(csv.size(), esperado.rowCount() + 1) << c.lista;
        QStringList cabecalho;
        for (const QString& n : esperado.columnNames())
            cabecalho << n.toUpper();
        EXPECT_EQ(csv[0], cabecalho) << c.lista;
        QList<qlonglong> pedidos;
        for (int i = 1; i < csv.size(); ++i) {
            ASSERT_EQ(csv[i].size(), cabecalho.size()) << c.lista << " row " << i;
            pedidos << csv[i][cabecalho.indexOf("SEQUENCIAL_PEDIDO")].toLongLong();
        }
        EXPECT_EQ(pedidos, c.pedidos) << c.lista;
    }

    // values as text: "." decimals, ISO dates, NULL empty, quotes, commas and blanks kept
    const Execucao e
        = executa(QStringList { "pedidos", "--empresa", "1", "--lista", "pendentes" } + periodo());
    const QList<QStringList> csv = leCsv(e.saida);
    ASSERT_EQ(csv.size(), 3);
    const auto campo = [&](int linha, const char* coluna) { return csv[linha][csv[0].indexOf(coluna)]; };
    EXPECT_EQ(campo(1, "DATA_EMISSAO"), "2026-03-10");
    EXPECT_EQ(campo(1, "TOTAL_QTDE"), "2.5");
    EXPECT_EQ(campo(1, "TOTAL_PESO"), "10");
    EXPECT_EQ(campo(1, "VALOR_TOTAL"), "12.55");
    EXPECT_EQ(campo(1, "TEMPO_SERVICO"), "30");
    EXPECT_EQ(campo(1, "PEDIDO_INATIVO"), "");
    EXPECT_EQ(campo(1, "RAZAO_SOCIAL"), "Mercado Bom Preço Ltda");
    EXPECT_EQ(campo(2, "RAZAO_SOCIAL"), "Bar \"do Zé\", Lanches");
    EXPECT_EQ(campo(2, "NOME_FANTAZIA"), "Zé, o Bar");
    EXPECT_EQ(campo(2, "OBSERVACAO_PEDIDO"), "linha 1\nlinha 2");
    EXPECT_EQ(campo(2, "BAIRRO"), " ");
    EXPECT_EQ(campo(2, "ENDERECO"), "Rua A");
}

// For people: the window's captions and columns, its Brazilian formats, cut to the terminal.
TEST_F(CliPedidosTest, TabelaComAsLegendasEOsFormatosDaJanela)
{
    const QStringList args
        = QStringList { "pedidos", "--empresa", "1", "--lista", "enviados", "--formato", "tabela" }
        + periodo();
    Execucao e = executa(args);
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    QStringList linhas = e.saida.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 4) << e.saida.toStdString();
    // the grid's captions, in its order, without the tick column or the hidden fields
    EXPECT_TRUE(linhas[0].startsWith("Pedido  Cliente")) << linhas[0].toStdString();
    EXPECT_FALSE(linhas[0].contains("SELECIONADO")) << linhas[0].toStdString();
    EXPECT_FALSE(linhas[0].contains("SEQUENCIAL_PEDIDO")) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].startsWith("------  ")) << linhas[1].toStdString();
    // dates and numbers as the window shows them, numbers right-aligned under their caption
    EXPECT_TRUE(linhas[2].contains("10/03/2026")) << linhas[2].toStdString();
    const qsizetype fimPeso = linhas[0].indexOf("Peso") + 4;
    EXPECT_EQ(linhas[2].mid(fimPeso - 4, 4), "2,50") << linhas[2].toStdString();
    EXPECT_EQ(linhas[3], "(1 pedido)");

    // a narrow terminal: every line fits, texts are cut with "…", dates and numbers never
    colunasTerminal_ = QStringLiteral("100");
    e = executa(args);
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    linhas = e.saida.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 4) << e.saida.toStdString();
    for (const QString& l : linhas.mid(0, 3))
        EXPECT_LE(l.size(), 100) << l.toStdString();
    EXPECT_TRUE(linhas[2].contains(u'…')) << linhas[2].toStdString();
    EXPECT_TRUE(linhas[2].contains("10/03/2026")) << linhas[2].toStdString();
    EXPECT_TRUE(linhas[2].contains("2,50")) << linhas[2].toStdString();
}

// The conference spreadsheet the window writes, read back by an independent reader; a
// text that looks like a formula stays text.
TEST_F(CliPedidosTest, PlanilhaDeConferenciaComTextosComoTexto)
{
    db().exec("UPDATE NORAX_FIN.CLIENTE SET RAZAO_SOCIAL = '=1+2', NOME_FANTAZIA = '=HYPERLINK(\"x\")'"
              " WHERE CODIGO_CLIENTE = 300");
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("conferencia.xlsx");
    const Execucao e = executa(QStringList { "pedidos", "--empresa", "1", "--lista", "pendentes", "--formato",
                                   "xlsx", "--saida", arquivo }
        + periodo());
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    EXPECT_TRUE(e.saida.contains("Planilha gravada")) << e.saida.toStdString();
    const teste::PlanilhaLida lida = teste::leXlsx(arquivo);
    ASSERT_EQ(lida.abas.size(), 1u);
    const teste::AbaLida& aba = lida.abas[0];
    EXPECT_EQ(aba.celula(0, 0).texto, "Pedido");
    int colunaRazao = -1;
    int colunaPeso = -1;
    for (int c = 0; aba.celula(0, c).tipo != teste::CelulaLida::Ausente; ++c) {
        if (aba.celula(0, c).texto == QStringLiteral("Razão Social"))
            colunaRazao = c;
        if (aba.celula(0, c).texto == QStringLiteral("Peso"))
            colunaPeso = c;
        EXPECT_NE(aba.celula(0, c).texto, "SELECIONADO");
    }
    ASSERT_GE(colunaRazao, 0);
    ASSERT_GE(colunaPeso, 0);
    // rows in the list's order: order 1, then order 2 of customer 300
    EXPECT_EQ(aba.celula(1, 0).numero, 1);
    EXPECT_EQ(aba.celula(2, 0).numero, 2);
    EXPECT_EQ(aba.celula(2, colunaRazao).tipo, teste::CelulaLida::Texto);
    EXPECT_EQ(aba.celula(2, colunaRazao).texto, "=1+2");
    EXPECT_EQ(aba.celula(1, colunaPeso).tipo, teste::CelulaLida::Numero);
    EXPECT_EQ(aba.celula(1, colunaPeso).numero, 10);
    EXPECT_EQ(aba.celula(1, colunaPeso).formato, "##,##0.00"); // the grid's display format
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "conferencia.xlsx" });
}

TEST_F(CliPedidosTest, ArgumentosRecusados)
{
    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    };
    const QStringList base { "pedidos", "--empresa", "1", "--lista", "pendentes", "--de", "2026-03-01",
        "--ate", "2026-03-10" };
    const Caso casos[] = {
        { {}, 2, "Uso: roteirizacao-cli" },
        { { "exporta" }, 2, "Verbo desconhecido: exporta" },
        { { "pedidos", "--lista", "pendentes", "--de", "2026-03-01", "--ate", "2026-03-10" }, 2,
            "falta a opção --empresa" },
        { { "pedidos", "--empresa", "1", "--de", "2026-03-01", "--ate", "2026-03-10" }, 2,
            "falta a opção --lista" },
        { { "pedidos", "--empresa", "um", "--lista", "pendentes", "--de", "2026-03-01", "--ate",
              "2026-03-10" },
            2, "--empresa deve ser um código de empresa: um" },
        { QStringList(base).replaceInStrings("pendentes", "roteirizados"), 2, "--lista deve ser" },
        { QStringList(base).replaceInStrings("2026-03-01", "01/03/2026"), 2,
            "--de não é uma data AAAA-MM-DD: 01/03/2026" },
        { QStringList(base).replaceInStrings("2026-03-10", "2026-02-30"), 2, "--ate não é uma data" },
        { base + QStringList { "--formato", "xml" }, 2, "--formato deve ser csv, tabela ou xlsx: xml" },
        { base + QStringList { "--formato", "xlsx" }, 2, "o formato xlsx precisa de --saida ARQUIVO" },
        { base + QStringList { "--saida", "x.xlsx" }, 2, "--saida só vale com --formato xlsx" },
        { base + QStringList { "--formato", "xlsx", "--saida", "x.txt" }, 2,
            "--saida do formato xlsx deve terminar em .xlsx ou .xls: x.txt" },
        { base + QStringList { "--sem-isso" }, 2, "sem-isso" },
        { base + QStringList { "extra" }, 2, "argumento inesperado: extra" },
        // dates only as AAAA-MM-DD, never cut to a prefix that reads as one
        { QStringList(base).replaceInStrings("2026-03-01", "2026-03-01'); DROP TABLE X; --"), 2,
            "--de não é uma data AAAA-MM-DD: 2026-03-01'); DROP" },
        { QStringList(base).replaceInStrings("2026-03-10", "2026-03-10T10:00"), 2,
            "--ate não é uma data AAAA-MM-DD: 2026-03-10T10:00" },
        { QStringList(base).replaceInStrings("2026-03-01", "2026-3-1"), 2, "--de não é uma data" },
        { QStringList(base).replaceInStrings("2026-03-01", "2026-03-11"), 2,
            "o período começa (2026-03-11) depois de terminar (2026-03-10)" },
        { base + QStringList { "--lista", "enviados" }, 2, "a opção --lista foi dada mais de uma vez" },
        { base + QStringList { "--formato" }, 2, "falta o valor da opção --formato" },
        { base + QStringList { "--sem-isso" }, 2, "opção desconhecida: --sem-isso" },
        { base + QStringList { "--empresa=2" }, 2, "a opção --empresa foi dada mais de uma vez" },
    };
    for (const Caso& c : casos) {
        const Execucao e = executa(c.argumentos, false);
        EXPECT_EQ(e.codigo, c.codigo) << c.argumentos.join(' ').toStdString();
        EXPECT_TRUE(e.erros.contains(QString::fromUtf8(c.mensagem)))
            << c.argumentos.join(' ').toStdString() << ": " << e.erros.toStdString();
        EXPECT_TRUE(e.saida.isEmpty()) << c.argumentos.join(' ').toStdString();
    }
}

TEST_F(CliPedidosTest, AjudaEFalhas)
{
    Execucao e = executa({ "--help" }, false);
    EXPECT_EQ(e.codigo, 0);
    EXPECT_TRUE(e.saida.contains("pedidos")) << e.saida.toStdString();
    e = executa({ "pedidos", "--help" }, false);
    EXPECT_EQ(e.codigo, 0);
    for (const char* opcao : { "--empresa", "--lista", "--de", "--ate", "--formato", "--dsn",
             "Uso: roteirizacao-cli pedidos", "Opções:", "RFC 4180" })
        EXPECT_TRUE(e.saida.contains(QString::fromUtf8(opcao))) << opcao;

    struct Caso {
        const char* empresa;
        const char* mensagem;
    };
    // company 2 exists but the user may not see it; 99 does not exist
    for (const Caso& c :
        { Caso { "2", "OPERAÇÃO NÃO PERMITIDA!" }, Caso { "99", "Empresa 99 não cadastrada." } }) {
        e = executa(QStringList { "pedidos", "--empresa", c.empresa, "--lista", "pendentes" } + periodo());
        EXPECT_EQ(e.codigo, 1) << c.empresa;
        EXPECT_TRUE(e.erros.contains(QString::fromUtf8(c.mensagem))) << e.erros.toStdString();
        EXPECT_TRUE(e.saida.isEmpty()) << c.empresa;
        EXPECT_FALSE(e.erros.contains("Detalhes:")) << e.erros.toStdString();
    }
    // the server refused the company: the statement only with --detalhes
    e = executa(
        QStringList { "pedidos", "--empresa", "99", "--lista", "pendentes", "--detalhes" } + periodo());
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("Detalhes: ")) << e.erros.toStdString();
    EXPECT_TRUE(e.erros.contains("SQL: SELECT NORAX.PKG_NORAX_SET_EMPRESA")) << e.erros.toStdString();

    // an output that cannot be written (a full disk) is a failure, said on standard error
    e = executa(QStringList { "pedidos", "--empresa", "1", "--lista", "pendentes", "--saida-em", "/dev/full" }
        + periodo());
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("não foi possível escrever a saída")) << e.erros.toStdString();

    e = executa(QStringList { "pedidos", "--empresa", "1", "--lista", "pendentes", "--dsn",
                    testDatabase().conninfo() + "_nao_existe password=segredo-da-cli" }
            + periodo(),
        false);
    EXPECT_EQ(e.codigo, 1);
    // a sentence in Portuguese with its cause; never the password, never a statement
    EXPECT_TRUE(
        e.erros.startsWith("Erro: Não foi possível conectar ao banco de dados: o banco de dados não existe"))
        << e.erros.toStdString();
    EXPECT_FALSE(e.erros.contains("segredo-da-cli")) << e.erros.toStdString();
    EXPECT_FALSE(e.erros.contains("SELECT")) << e.erros.toStdString();
}

// What the program offers is its table of verbs: each verb listed with its summary in the
// table's order, its help showing its description and every option with its value, and
// an unknown option refused in its name; no database is reached for any of it.
TEST(CliTabelaVerbos, CadaVerboDaTabelaEOferecidoComAsSuasOpcoes)
{
    const Execucao geral = executaCli({ "--help" }, {});
    ASSERT_EQ(geral.codigo, 0) << geral.erros.toStdString();
    ASSERT_EQ(cli::tabelaVerbos().size(), 13u);
    qsizetype anterior = -1;
    for (const cli::DefinicaoVerbo& v : cli::tabelaVerbos()) {
        const std::string nome = v.nome.toStdString();
        const qsizetype posicao = geral.saida.indexOf("\n  " + v.nome.leftJustified(14) + v.resumo + "\n");
        EXPECT_GT(posicao, anterior) << nome;
        anterior = posicao;

        const Execucao ajuda = executaCli({ v.nome, "--help" }, {});
        EXPECT_EQ(ajuda.codigo, 0) << nome;
        EXPECT_TRUE(ajuda.saida.startsWith(
            "Uso: roteirizacao-cli " + v.nome + " [opções]\n" + v.descricao + "\n\nOpções:\n"))
            << ajuda.saida.toStdString();
        const QStringList linhas = ajuda.saida.split(u'\n');
        for (const cli::Opcao& o : v.opcoes) {
            const QString forma = "  --" + o.nome + (o.valor.isEmpty() ? QString() : " " + o.valor) + "  ";
            const auto linha = std::find_if(
                linhas.cbegin(), linhas.cend(), [&forma](const QString& l) { return l.startsWith(forma); });
            ASSERT_NE(linha, linhas.cend()) << nome << ": " << forma.toStdString();
            EXPECT_TRUE(linha->contains(o.descricao)) << linha->toStdString();
            EXPECT_EQ(linha->endsWith(" (obrigatória)"), o.obrigatoria) << linha->toStdString();
        }

        const Execucao recusa = executaCli({ v.nome, "--nao-existe" }, {});
        EXPECT_EQ(recusa.codigo, 2) << nome;
        EXPECT_EQ(recusa.erros,
            "roteirizacao-cli " + v.nome
                + ": opção desconhecida: --nao-existe\nUse --help para ver as opções.\n");
        EXPECT_TRUE(recusa.saida.isEmpty()) << nome;
    }
}

// Without a role setting the batch tool switches to the application role, as the plug-in
// does when it connects by itself; company rights stay those of the person who logged in.
TEST_F(CliPedidosTest, SemPapelConfiguradoUsaOPapelDaAplicacaoComOsDireitosDoLogin)
{
    const QStringList pedidos
        = QStringList { "pedidos", "--empresa", "1", "--lista", "pendentes" } + periodo();
    // company 1 is granted to the login
    Execucao e = executa(pedidos, true, QString());
    EXPECT_EQ(e.codigo, 0) << e.erros.toStdString();

    // a grant to the application role does not stand in for the login's
    const QString login = db().scalar("SELECT session_user").toString();
    db().exec(
        "DELETE FROM NORAX.USUARIO_EMPRESA WHERE upper(USUARIO) = upper(:login)", { { "login", login } });
    db().exec("INSERT INTO NORAX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('NORAX_USER', 1)");
    e = executa(pedidos, true, QString());
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(
        e.erros.contains("OPERAÇÃO NÃO PERMITIDA! O usuário não tem acesso à empresa 1. Escolha outra empresa"
                         " ou peça acesso ao administrador."))
        << e.erros.toStdString();
}

// The workbench: every problem order of the period under its reason, in the reasons'
// order, with what to do; the summary's counts are the listing's rows per reason.
TEST_F(CliPedidosTest, PendenciasPorMotivo)
{
    // Order 4 sent three days ago and in no romaneio; order 1 refused by the last return
    // that met it, order 2 refused once and accepted later; order 5 with nothing to weigh.
    db().exec("UPDATE norax_ven.pedido_integracao SET data_criacao = LOCALTIMESTAMP - interval '3 days'"
              " WHERE sequencial_pedido = 4");
    const auto retorno = [&](qlonglong pedido, diario::Desfecho desfecho, const QString& detalhe) {
        ASSERT_GT(diario::registra(db(),
                      { .empresa = 1,
                          .tipo = diario::Tipo::Retorno,
                          .origem = QStringLiteral("ROADNET"),
                          .desfecho = desfecho,
                          .chaves = { { .tipo = QStringLiteral("PEDIDO"),
                              .chave = pedido,
                              .desfecho = desfecho,
                              .detalhe = detalhe } } }),
            0);
    };
    retorno(1, diario::Desfecho::Inconsistencias, QString::fromUtf8("Veículo não cadastrado."));
    retorno(2, diario::Desfecho::Inconsistencias, QString::fromUtf8("Veículo não cadastrado."));
    retorno(2, diario::Desfecho::Concluido, QStringLiteral("romaneio 7"));
    inserePedido(db(), { .sequencial = 5 }, { Item { .quantidade = 0 } });

    Execucao e = executa(QStringList { "pendencias", "--empresa", "1" } + periodo());
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    const QList<QStringList> csv = leCsv(e.saida);
    ASSERT_FALSE(csv.isEmpty());
    EXPECT_EQ(csv[0], QStringList({ "CODIGO", "MOTIVO", "PEDIDO", "CLIENTE", "DETALHE", "ACAO" }));
    QStringList linhas;
    for (int i = 1; i < csv.size(); ++i) {
        ASSERT_EQ(csv[i].size(), 6) << i;
        EXPECT_FALSE(csv[i][5].isEmpty()) << "every reason says what to do";
        linhas << csv[i][0] + ":" + csv[i][2] + (csv[i][4].isEmpty() ? QString() : ":" + csv[i][4]);
    }
    ASSERT_EQ(linhas.size(), 5) << e.saida.toStdString();
    EXPECT_EQ(linhas[0], "SEFAZ_BLOQUEADO:3");
    EXPECT_EQ(linhas[1], QString::fromUtf8("RECUSADO_NO_RETORNO:1:Veículo não cadastrado."));
    EXPECT_TRUE(linhas[2].startsWith("ENVIADO_SEM_ROTA:4:enviado em ")) << linhas[2].toStdString();
    EXPECT_TRUE(linhas[2].endsWith(" no arquivo REMESSA_PEDIDO.TXT")) << linhas[2].toStdString();
    EXPECT_EQ(linhas.mid(3), QStringList({ "PESO_ZERO:5", "QUANTIDADE_ZERO:5" }));

    // Three days are not more than a week.
    e = executa(QStringList { "pendencias", "--empresa", "1", "--dias", "7", "--resumo" } + periodo());
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    const QList<QStringList> resumo = leCsv(e.saida);
    QStringList contagens;
    for (int i = 1; i < resumo.size(); ++i)
        contagens << resumo[i][0] + "=" + resumo[i][2];
    EXPECT_EQ(contagens,
        QStringList({ "SEFAZ_BLOQUEADO=1", "RECUSADO_NO_RETORNO=1", "PESO_ZERO=1", "QUANTIDADE_ZERO=1" }));
    EXPECT_EQ(executa(QStringList { "pendencias", "--empresa", "1", "--dias", "x" } + periodo()).codigo, 2);
}
