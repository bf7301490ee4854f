// The Visilog branch over the stand-in database: which customers go out in which state,
// the two workbooks read back, what is recorded, and what a workbook that was not
// written leaves unrecorded.
#include "export/EnvioVisilog.h"
#include "common/Funcoes.h"
#include "common/InteracaoRoteirizada.h"
#include "console/CenarioPedidos.h"
#include "support/planilha/LeituraPlanilha.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace rot;
using namespace rot::test;
using T = teste::CelulaLida;

namespace
{

const QString sucesso = QStringLiteral("Arquivo gerado com sucesso!");

// The list's rows with the given orders ticked, as the grid hands them over.
LinhasGrade marcadas(const Result& r, const QSet<qlonglong>& pedidos)
{
    return { r.rowCount(), [r, pedidos](int l, const QString& campo) -> QVariant {
                if (campo == u"SELECIONADO")
                    return pedidos.contains(r.value(l, "SEQUENCIAL_PEDIDO").toLongLong()) ? 1 : 0;
                const int c = r.columnIndex(campo);
                return c < 0 ? QVariant() : r.value(l, c);
            } };
}

class EnvioVisilog : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(dir_.path() + QStringLiteral("/visilog")));
        cadastroBase(db());
        db().exec("UPDATE NORAX_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 2, CAMINHO_GRAVACAO_ARQUIVO_EXP "
                  "= :pasta"
                  " WHERE CODIGO_EMPRESA = 1",
            { { "pasta", dir_.path() + QStringLiteral("/visilog") } });
        // the export's destination as the company's parameters give it
        destino = destinoDosParametros(abreParametros(db(), 1), QLocale(QStringLiteral("pt_BR")));
        ASSERT_EQ(destino.pasta, dir_.path() + QStringLiteral("/visilog"));
        insereCliente(db(),
            { .codigo = 300,
                .razaoSocial = "Empório Três Irmãos",
                .nomeFantasia = "Três Irmãos",
                .endereco = "Rua Augusta",
                .numero = "900",
                .bairro = "Consolação",
                .cidade = "São Paulo",
                .cep = "01305-000" });
        // the register: 100 unknown to Visilog, 200 to be sent again, 300 already sent
        db().exec(
            "INSERT INTO NORAX_VEN.CLIENTE_INTEGRACAO (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, "
            "SITUACAO_INTEGRACAO,"
            " NOME_ARQUIVO) VALUES (nextval('norax_ven.sq_cliente_integracao'), 200, 'P', 'CLI_antigo.xls'),"
            " (nextval('norax_ven.sq_cliente_integracao'), 300, 'E', 'CLI_antigo.xls')");
        inserePedido(db(), { .sequencial = 1 });
        inserePedido(db(), { .sequencial = 2 });
        inserePedido(db(), { .sequencial = 3, .entrega = QVariant(QMetaType(QMetaType::QDate)) });
        inserePedido(db(), { .sequencial = 4, .cliente = 200 });
        inserePedido(db(), { .sequencial = 5, .cliente = 300 });
        inserePedido(db(), { .sequencial = 6 });
    }

    // The run's workbook of the given prefix ("CLI", "PED") under the server's moment.
    QString planilha(const QString& prefixo)
    {
        return QDir(destino.pasta)
            .filePath(prefixo + carimboArquivoRoteirizador(DataHoraServidor(db()), destino.locale) + ".xls");
    }
    QStringList arquivos() const
    {
        return QDir(destino.pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // CODIGO_CLIENTE -> "state name" of the customer register.
    QMap<qlonglong, QString> registroClientes()
    {
        QMap<qlonglong, QString> out;
        const Result r = db().exec("SELECT CODIGO_CLIENTE, SITUACAO_INTEGRACAO, NOME_ARQUIVO"
                                   " FROM NORAX_VEN.CLIENTE_INTEGRACAO");
        for (int i = 0; i < r.rowCount(); ++i)
            out.insert(r.value(i, "CODIGO_CLIENTE").toLongLong(),
                r.value(i, "SITUACAO_INTEGRACAO").toString() + ' ' + r.value(i, "NOME_ARQUIVO").toString());
        return out;
    }
    // SEQUENCIAL_PEDIDO -> "SITUACAO_PEDIDO SITUACAO_INTEGRACAO NOME_ARQUIVO".
    QMap<qlonglong, QString> registroPedidos()
    {
        QMap<qlonglong, QString> out;
        const Result r
            = db().exec("SELECT SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO"
                        " FROM NORAX_VEN.PEDIDO_INTEGRACAO");
        for (int i = 0; i < r.rowCount(); ++i)
            out.insert(r.value(i, "SEQUENCIAL_PEDIDO").toLongLong(),
                r.value(i, "SITUACAO_PEDIDO").toString() + ' ' + r.value(i, "SITUACAO_INTEGRACAO").toString()
                    + ' ' + r.value(i, "NOME_ARQUIVO").toString());
        return out;
    }
    int linhaDoProgresso(const QString& inicio) const
    {
        for (int i = 0; i < ui.progresso().size(); ++i)
            if (ui.progresso()[i].contains(inicio))
                return i;
        return -1;
    }

    DestinoExportacao destino;
    InteracaoRoteirizada ui;
    int buscas = 0; // the console's search after recording
    std::function<void()> busca = [this] { ++buscas; };

private:
    QTemporaryDir dir_;
};

} // namespace

// No row: "I"; a row "P": "A"; a row "E": not sent. Customers before orders.
TEST_F(EnvioVisilog, PendentesEnviamClientesConformeORegistro)
{
    const Result pendentes = lista(db(), ListaPedidos::Pendentes);
    ASSERT_EQ(pedidosDe(pendentes), QList<qlonglong>({ 1, 2, 3, 4, 5, 6 }));

    const ResultadoVisilog r
        = GeraVisilogPendentes(db(), ui, destino, marcadas(pendentes, { 1, 2, 3, 4, 5 }), busca);

    EXPECT_EQ(r.pedidos, 5);
    EXPECT_EQ(r.clientes, 2);
    ASSERT_TRUE(r.planilhaClientes.gerado);
    ASSERT_TRUE(r.planilhaPedidos.gerado);
    EXPECT_EQ(r.planilhaClientes.caminho, planilha("CLI"));
    EXPECT_EQ(r.planilhaPedidos.caminho, planilha("PED"));

    const teste::AbaLida clientes = teste::leXls(r.planilhaClientes.caminho).abas.at(0);
    EXPECT_EQ(clientes.nome, "Clientes_xls");
    EXPECT_EQ(clientes.celula(1, 0).texto, "I");
    EXPECT_EQ(clientes.celula(1, 1).texto, "100");
    EXPECT_EQ(clientes.celula(1, 2).texto, "Mercado Bom Preço Ltda");
    EXPECT_EQ(clientes.celula(1, 4).texto, "12");
    EXPECT_EQ(clientes.celula(1, 7).texto, "São Paulo");
    EXPECT_EQ(clientes.celula(1, 23).texto, "1"); // sales region
    EXPECT_EQ(clientes.celula(1, 24).texto, "Capital");
    EXPECT_EQ(clientes.celula(2, 0).texto, "A");
    EXPECT_EQ(clientes.celula(2, 1).texto, "200");
    EXPECT_EQ(clientes.celula(3, 0).tipo, T::Ausente); // 300 is not sent

    const teste::AbaLida pedidos = teste::leXls(r.planilhaPedidos.caminho).abas.at(0);
    EXPECT_EQ(pedidos.nome, "Pedidos_xls");
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(pedidos.celula(i, 0).texto, QString::number(i));
        EXPECT_EQ(pedidos.celula(i, 5).numero, 2.5) << "order " << i; // one unit of 2.5 kg
        EXPECT_EQ(pedidos.celula(i, 7).numero, 10) << "order " << i;
        EXPECT_EQ(pedidos.celula(i, 8).numero, 20) << "order " << i; // no window: 20
    }
    EXPECT_EQ(pedidos.celula(1, 1).texto, "100");
    EXPECT_EQ(pedidos.celula(1, 2).texto, "Bom Preço");
    EXPECT_EQ(pedidos.celula(1, 4).tipo, T::Data);
    EXPECT_EQ(pedidos.celula(1, 4).texto, kDia.toString(Qt::ISODate));
    EXPECT_EQ(pedidos.celula(1, 4).formato, "dd/mm/yyyy");
    EXPECT_EQ(pedidos.celula(3, 4).tipo, T::Ausente); // no delivery date
    EXPECT_EQ(pedidos.celula(3, 5).tipo, T::Numero);
    EXPECT_EQ(pedidos.celula(6, 0).tipo, T::Ausente);

    const QString cli = r.planilhaClientes.nome;
    const QString ped = r.planilhaPedidos.nome;
    EXPECT_EQ(registroClientes(),
        (QMap<qlonglong, QString> { { 100, "E " + cli }, { 200, "E " + cli }, { 300, "E CLI_antigo.xls" } }));
    QMap<qlonglong, QString> esperados;
    for (qlonglong p = 1; p <= 5; ++p)
        esperados.insert(p, "L E " + ped);
    EXPECT_EQ(registroPedidos(), esperados);
    EXPECT_EQ(buscas, 1);
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_EQ(ui.mensagens()[0].texto, sucesso);
    EXPECT_EQ(ui.mensagens()[0].tipo, TipoMensagem::Informacao);
    EXPECT_LT(linhaDoProgresso("Gerando Arquivo CLI"), linhaDoProgresso("Gerando Arquivo PED"));
    // Nothing is recorded before both workbooks are out.
    EXPECT_LT(linhaDoProgresso("Gerando Arquivo PED"), linhaDoProgresso("Registrando os clientes"));

    EXPECT_EQ(pedidosDe(lista(db(), ListaPedidos::Pendentes)), QList<qlonglong> { 6 });
    EXPECT_EQ(pedidosDe(lista(db(), ListaPedidos::Enviados)), QList<qlonglong>({ 1, 2, 3, 4, 5 }));
}

TEST_F(EnvioVisilog, ClienteJaEnviadoNaoGeraPlanilhaDeClientes)
{
    const ResultadoVisilog r = GeraVisilogPendentes(
        db(), ui, destino, marcadas(lista(db(), ListaPedidos::Pendentes), { 5 }), busca);
    EXPECT_EQ(r.clientes, 0);
    EXPECT_FALSE(r.planilhaClientes.gerado);
    ASSERT_TRUE(r.planilhaPedidos.gerado);
    EXPECT_EQ(arquivos(), QStringList { r.planilhaPedidos.nome });
    EXPECT_EQ(registroClientes().value(300), "E CLI_antigo.xls");
    EXPECT_EQ(registroPedidos(), (QMap<qlonglong, QString> { { 5, "L E " + r.planilhaPedidos.nome } }));
    EXPECT_EQ(ui.textos(), QStringList { sucesso });
}

// From the sent list every customer goes out once as a change, whatever its register
// says, and the list has no street number.
TEST_F(EnvioVisilog, EnviadosMandamCadaClienteComoAlteracao)
{
    registraEnvio(db(), 1, "E", "PED_antigo.xls");
    registraEnvio(db(), 2, "E", "PED_antigo.xls");
    registraEnvio(db(), 5, "E", "PED_antigo.xls");
    const Result enviados = lista(db(), ListaPedidos::Enviados);
    ASSERT_EQ(pedidosDe(enviados), QList<qlonglong>({ 1, 2, 5 }));

    const ResultadoVisilog r = GeraVisilogEnviados(db(), ui, destino, marcadas(enviados, { 1, 2, 5 }), busca);

    EXPECT_EQ(r.pedidos, 3);
    EXPECT_EQ(r.clientes, 2);
    const teste::AbaLida clientes = teste::leXls(r.planilhaClientes.caminho).abas.at(0);
    EXPECT_EQ(clientes.celula(1, 0).texto, "A");
    EXPECT_EQ(clientes.celula(1, 1).texto, "100");
    EXPECT_EQ(clientes.celula(2, 0).texto, "A");
    EXPECT_EQ(clientes.celula(2, 1).texto, "300");
    EXPECT_EQ(clientes.celula(3, 0).tipo, T::Ausente);
    EXPECT_EQ(clientes.celula(1, 4).tipo, T::Ausente); // Numero
    const teste::AbaLida pedidos = teste::leXls(r.planilhaPedidos.caminho).abas.at(0);
    EXPECT_EQ(pedidos.celula(3, 0).texto, "5");
    EXPECT_EQ(pedidos.celula(1, 12).tipo, T::Ausente); // Numero
    EXPECT_EQ(pedidos.celula(1, 11).texto, "Rua das Flores, 12");

    const QString cli = r.planilhaClientes.nome;
    const QString ped = r.planilhaPedidos.nome;
    EXPECT_EQ(registroClientes(),
        (QMap<qlonglong, QString> { { 100, "E " + cli }, { 200, "P CLI_antigo.xls" }, { 300, "E " + cli } }));
    EXPECT_EQ(registroPedidos(),
        (QMap<qlonglong, QString> { { 1, "L E " + ped }, { 2, "L E " + ped }, { 5, "L E " + ped } }));
    EXPECT_EQ(ui.textos(), QStringList { sucesso });
    EXPECT_EQ(buscas, 1);
}

TEST_F(EnvioVisilog, NadaMarcadoNadaAcontece)
{
    const ResultadoVisilog r
        = GeraVisilogPendentes(db(), ui, destino, marcadas(lista(db(), ListaPedidos::Pendentes), {}), busca);
    EXPECT_EQ(r.pedidos, 0);
    EXPECT_TRUE(ui.mensagens().isEmpty());
    EXPECT_TRUE(ui.progresso().isEmpty());
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_TRUE(registroPedidos().isEmpty());
    EXPECT_EQ(buscas, 0);
}

// A workbook the user chose not to replace carries nothing: what it would have carried
// stays unrecorded, and the run does not claim success for orders that did not go out.
TEST_F(EnvioVisilog, PlanilhaRecusadaNaoRegistraNada)
{
    const QString pergunta = "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
    for (const char* existente : { "CLI", "PED" }) {
        SCOPED_TRACE(existente);
        TestDatabase banco;
        Database& db = banco.db();
        cadastroBase(db);
        db.exec("UPDATE NORAX_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 2 WHERE CODIGO_EMPRESA = 1");
        inserePedido(db, { .sequencial = 1 });
        QTemporaryDir pasta;
        DestinoExportacao d = destino;
        d.pasta = pasta.path();
        db.begin(); // the server's time stands still: the run's names are known beforehand
        const QString carimbo = carimboArquivoRoteirizador(DataHoraServidor(db), d.locale);
        const QString ocupado = QDir(d.pasta).filePath(QString::fromUtf8(existente) + carimbo + ".xls");
        {
            QFile f(ocupado);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("planilha anterior");
        }
        InteracaoRoteirizada seam;
        seam.enfileiraResposta(Resposta::Nao);

        const ResultadoVisilog r
            = GeraVisilogPendentes(db, seam, d, marcadas(lista(db, ListaPedidos::Pendentes), { 1 }), busca);

        QFile f(ocupado);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "planilha anterior");
        const qlonglong clientes
            = db.scalar("SELECT count(*) FROM NORAX_VEN.CLIENTE_INTEGRACAO WHERE CODIGO_CLIENTE = 100")
                  .toLongLong();
        const qlonglong pedidos = db.scalar("SELECT count(*) FROM NORAX_VEN.PEDIDO_INTEGRACAO").toLongLong();
        if (QString::fromUtf8(existente) == u"CLI") {
            EXPECT_FALSE(r.planilhaClientes.gerado);
            EXPECT_TRUE(r.planilhaPedidos.gerado);
            EXPECT_EQ(clientes, 0); // still unknown to Visilog: goes out as "I" next time
            EXPECT_EQ(pedidos, 1);
            EXPECT_EQ(seam.textos(), QStringList({ pergunta, sucesso }));
        } else {
            EXPECT_TRUE(r.planilhaClientes.gerado);
            EXPECT_FALSE(r.planilhaPedidos.gerado);
            EXPECT_EQ(clientes, 0); // its workbook was written, but the run's orders were not
            EXPECT_EQ(pedidos, 0);
            EXPECT_EQ(seam.textos(), QStringList { pergunta });
        }
    }
    EXPECT_EQ(buscas, 1); // only after the orders that were recorded
}

TEST_F(EnvioVisilog, PlanilhasQueNaoPodemSerSalvasNaoRegistramNada)
{
    QFile arquivo(QDir(destino.pasta).filePath("ocupado"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    destino.pasta = arquivo.fileName(); // a file, not a folder

    const ResultadoVisilog r = GeraVisilogPendentes(
        db(), ui, destino, marcadas(lista(db(), ListaPedidos::Pendentes), { 1, 4 }), busca);

    EXPECT_FALSE(r.planilhaClientes.gerado);
    EXPECT_FALSE(r.planilhaPedidos.gerado);
    ASSERT_EQ(ui.mensagens().size(), 2);
    EXPECT_TRUE(
        ui.mensagens()[0].texto.startsWith("Erro ao Salvar o arquivo no caminho " + destino.pasta + "/CLI"));
    EXPECT_TRUE(
        ui.mensagens()[1].texto.startsWith("Erro ao Salvar o arquivo no caminho " + destino.pasta + "/PED"));
    EXPECT_EQ(registroClientes().value(200), "P CLI_antigo.xls");
    EXPECT_FALSE(registroClientes().contains(100));
    EXPECT_TRUE(registroPedidos().isEmpty());
    EXPECT_EQ(buscas, 0);
}
