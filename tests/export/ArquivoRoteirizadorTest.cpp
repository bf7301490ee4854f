// The per-run files: their names, the generic planner's text files byte for byte, the
// Visilog workbooks read back by an independent reader, and what happens when a name is
// taken or a file cannot be written.
#include "export/ArquivoRoteirizador.h"
#include "CaminhosTeste.h"
#include "common/Error.h"
#include "common/Funcoes.h"
#include "common/InteracaoRoteirizada.h"
#include "export/ColetaRegistros.h"
#include "support/planilha/LeituraPlanilha.h"
#include "support/TestDatabase.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

using namespace rot;

namespace
{

const QLocale brasil(QStringLiteral("pt_BR"));

QByteArray bytesDe(const QString& caminho)
{
    std::ifstream in(QFile::encodeName(caminho).toStdString(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QByteArray esperado(const char* nome)
{
    return bytesDe(QStringLiteral(ROT_SOURCE_DIR "/tests/fixtures/roteirizador/") + QString::fromUtf8(nome));
}

Decimal dec(const char* texto)
{
    return Decimal::deTexto(QString::fromUtf8(texto));
}

// A grid of rows in display order, each a map of fields.
struct Grade {
    QList<QHash<QString, QVariant>> linhas;
    LinhasGrade fonte() const
    {
        return { int(linhas.size()),
            [this](int l, const QString& campo) { return linhas.at(l).value(campo); } };
    }
};

// Three ticked orders of two customers, with accents, a sign outside Latin-1 (€), a
// weight of more than nine integer digits, and empty values.
Grade gradeRoteirizador()
{
    Grade g;
    g.linhas = {
        { { "SELECIONADO", 1 }, { "SEQUENCIAL_PEDIDO", qlonglong(1001) },
            { "CODIGO_CLIENTE", qlonglong(100) }, { "TOTAL_PESO", QVariant::fromValue(dec("1234.5")) },
            { "TOTAL_QTDE", QVariant::fromValue(dec("3")) }, { "SITUACAO", "L" },
            { "RAZAO_SOCIAL", "Padaria Conceição Ltda" }, { "ENDERECO", "Rua São Sebastião, 123" },
            { "CIDADE", "São Paulo" }, { "ESTADO", "São Paulo" }, { "CEP", "01234567" },
            { "TELEFONE", "1133334444" }, { "FAX", "1133334444" } },
        { { "SELECIONADO", 1 }, { "SEQUENCIAL_PEDIDO", qlonglong(1002) },
            { "CODIGO_CLIENTE", qlonglong(200) }, { "PEDIDO_INATIVO", "S" },
            { "TOTAL_PESO", QVariant::fromValue(dec("1234567890.1234567")) },
            { "TOTAL_QTDE", QVariant::fromValue(dec("0.5")) }, { "SITUACAO", "C" },
            { "RAZAO_SOCIAL", "Açougue Boi € Bom" }, { "CIDADE", "Belo Horizonte" },
            { "ESTADO", "Minas Gerais" }, { "CEP", "30110000" } },
        { { "SELECIONADO", 1 }, { "SEQUENCIAL_PEDIDO", qlonglong(1003) },
            { "CODIGO_CLIENTE", qlonglong(100) }, { "TOTAL_QTDE", QVariant::fromValue(dec("1")) },
            { "SITUACAO", "L" }, { "RAZAO_SOCIAL", "Outro nome" } },
    };
    return g;
}

ListaRegistros<TPedidoRastreador> pedidosVisilog()
{
    ListaRegistros<TPedidoRastreador> lista;
    auto p = std::make_unique<TPedidoRastreador>();
    p->Documento = "1001";
    p->CNPJCliente = "100";
    p->Nome = "Padaria Conceição";
    p->DTPrevistaOperacao = QDate(2026, 12, 14);
    p->Peso = dec("12345.678901234");
    p->Volume = dec("3");
    p->Valor = dec("1500.75");
    p->TempoServico = dec("20");
    p->Endereco = "Rua São Sebastião, 123";
    p->Numero = "123";
    p->Bairro = "Jardim América";
    p->Cidade = "São Paulo";
    p->EstadoUF = "SP";
    p->CEP = "01234567";
    lista.push_back(std::move(p));
    auto semData = std::make_unique<TPedidoRastreador>();
    semData->Documento = "1002";
    semData->CNPJCliente = "200";
    semData->Nome = "Açougue Boi € Bom";
    lista.push_back(std::move(semData));
    return lista;
}

ListaRegistros<TClienteRastreador> clientesVisilog()
{
    ListaRegistros<TClienteRastreador> lista;
    auto c = std::make_unique<TClienteRastreador>();
    c->IDEntrada = "I";
    c->CNPJ = "100";
    c->Nome = "Padaria Conceição Ltda";
    c->Endereco = "Rua São Sebastião, 123";
    c->Numero = "123";
    c->Bairro = "Jardim América";
    c->Cidade = "São Paulo";
    c->EstadoUF = "SP";
    c->CEP = "01234567";
    c->CodRegiao = "3";
    c->DescRegiao = "Região Norte";
    lista.push_back(std::move(c));
    return lista;
}

class ArquivoRoteirizadorTeste : public rot::test::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        destino.pasta = dir_.path() + QStringLiteral("/exportacao");
        destino.locale = brasil;
        ASSERT_TRUE(QDir().mkpath(destino.pasta));
        // The server's time stands still inside a transaction: every run below falls
        // in the same second.
        db().begin();
        carimbo = carimboArquivoRoteirizador(DataHoraServidor(db()), brasil);
    }
    QString caminho(const QString& nome) const { return QDir(destino.pasta).filePath(nome); }
    QStringList arquivos() const
    {
        return QDir(destino.pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    DestinoExportacao destino;
    QString carimbo;
    InteracaoRoteirizada ui;

private:
    QTemporaryDir dir_;
};

} // namespace

TEST(CarimboArquivoRoteirizador, DataEHoraSemSeparadores)
{
    const QDate dia(2026, 12, 13);
    const struct {
        QTime hora;
        QLocale locale;
        const char* carimbo;
    } casos[] = {
        { QTime(21, 30, 45), brasil, "13122026_213045" },
        { QTime(0, 0, 0), brasil, "13122026" }, // exactly midnight: the date alone
        { QTime(0, 0, 1), brasil, "13122026_000001" },
        { QTime(7, 5, 9), brasil, "13122026_070509" },
        // another workstation's long time format, without its time zone
        { QTime(21, 30, 45), QLocale(QStringLiteral("en_US")), "13122026_93045_PM" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(carimboArquivoRoteirizador(QDateTime(dia, c.hora), c.locale), QString::fromUtf8(c.carimbo))
            << c.hora.toString().toStdString() << ' ' << c.locale.name().toStdString();
}

TEST_F(ArquivoRoteirizadorTeste, TextosDoRoteirizadorByteAByte)
{
    const Grade g = gradeRoteirizador();
    const RegistrosRoteirizador registros = coletaRoteirizador(g.fonte(), brasil);

    const ArquivoRoteirizador clientes = GeraArquivoRoteirizador(db(), ui, destino, registros.clientes);
    const ArquivoRoteirizador pedidos = GeraArquivoRoteirizador(db(), ui, destino, registros.pedidos);

    ASSERT_TRUE(clientes.gerado);
    ASSERT_TRUE(pedidos.gerado);
    EXPECT_EQ(clientes.nome, "CLI" + carimbo + ".txt");
    EXPECT_EQ(pedidos.nome, "PED" + carimbo + ".txt");
    EXPECT_EQ(pedidos.caminho, caminho(pedidos.nome));
    EXPECT_EQ(bytesDe(clientes.caminho), esperado("CLI.txt"));
    EXPECT_EQ(bytesDe(pedidos.caminho), esperado("PED.txt"));
    EXPECT_EQ(arquivos(), QStringList({ clientes.nome, pedidos.nome }));
    EXPECT_TRUE(ui.mensagens().isEmpty());
    EXPECT_EQ(ui.progresso(),
        QStringList({ "inicia 2 ...", "avanca 0 Gerando Arquivo " + clientes.nome + "...", "avanca 0 ",
            "avanca 1 ", "inicia 3 ...", "avanca 0 Gerando Arquivo " + pedidos.nome + "...", "avanca 0 ",
            "avanca 1 ", "avanca 2 " }));
}

TEST_F(ArquivoRoteirizadorTeste, TextoDoMesmoSegundoNuncaSubstituiOAnterior)
{
    const Grade g = gradeRoteirizador();
    RegistrosRoteirizador registros = coletaRoteirizador(g.fonte(), brasil);
    const ArquivoRoteirizador primeiro = GeraArquivoRoteirizador(db(), ui, destino, registros.pedidos);
    ASSERT_TRUE(primeiro.gerado);

    registros.pedidos.front()->pedidoInativo = "S";
    const ArquivoRoteirizador segundo = GeraArquivoRoteirizador(db(), ui, destino, registros.pedidos);
    const ArquivoRoteirizador terceiro = GeraArquivoRoteirizador(db(), ui, destino, registros.pedidos);

    EXPECT_EQ(segundo.nome, "PED" + carimbo + "_1.txt");
    EXPECT_EQ(terceiro.nome, "PED" + carimbo + "_2.txt");
    EXPECT_EQ(bytesDe(primeiro.caminho), esperado("PED.txt"));
    EXPECT_NE(bytesDe(segundo.caminho), esperado("PED.txt"));
    EXPECT_EQ(arquivos().size(), 3);
    EXPECT_TRUE(ui.mensagens().isEmpty()); // no question for text files
}

TEST_F(ArquivoRoteirizadorTeste, TextoQueNaoPodeSerGravadoFalhaSemDeixarArquivo)
{
    // The folder is a file: nothing can be created in it.
    const QString arquivo = caminho("ocupado");
    ASSERT_TRUE(QFile(arquivo).open(QIODevice::WriteOnly));
    DestinoExportacao invalido = destino;
    invalido.pasta = arquivo;
    const Grade g = gradeRoteirizador();
    const RegistrosRoteirizador registros = coletaRoteirizador(g.fonte(), brasil);
    try {
        GeraArquivoRoteirizador(db(), ui, invalido, registros.pedidos);
        FAIL() << "an unwritable file was reported as written";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("PED" + carimbo + ".txt")) << e.message().toStdString();
    }
    EXPECT_EQ(arquivos(), QStringList { "ocupado" });
}

TEST_F(ArquivoRoteirizadorTeste, PastaNaoConfiguradaRecusaCadaTipo)
{
    const Grade g = gradeRoteirizador();
    const RegistrosRoteirizador registros = coletaRoteirizador(g.fonte(), brasil);
    const auto pedidosV = pedidosVisilog();
    const auto clientesV = clientesVisilog();
    const QString mensagem = "OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo "
                             "Exportação\" nos Parâmetros Venda aba "
                             "\"Roteirização\". Por favor verifique.";
    const std::function<void(Interacao&, const DestinoExportacao&)> tipos[] = {
        [&](Interacao& i, const DestinoExportacao& d) {
            GeraArquivoRoteirizador(db(), i, d, registros.pedidos);
        },
        [&](Interacao& i, const DestinoExportacao& d) {
            GeraArquivoRoteirizador(db(), i, d, registros.clientes);
        },
        [&](Interacao& i, const DestinoExportacao& d) { GeraArquivoRoteirizador(db(), i, d, pedidosV); },
        [&](Interacao& i, const DestinoExportacao& d) { GeraArquivoRoteirizador(db(), i, d, clientesV); },
    };
    for (const QString& pasta : { QString(), QStringLiteral("   ") }) {
        for (const auto& gera : tipos) {
            InteracaoRoteirizada seam;
            DestinoExportacao d = destino;
            d.pasta = pasta;
            EXPECT_THROW(gera(seam, d), Abort);
            ASSERT_EQ(seam.mensagens().size(), 1);
            EXPECT_EQ(seam.mensagens()[0].texto, mensagem);
            EXPECT_EQ(seam.mensagens()[0].tipo, TipoMensagem::Erro);
            EXPECT_FALSE(seam.progressoVisivel());
        }
    }
    EXPECT_TRUE(arquivos().isEmpty());
}

TEST_F(ArquivoRoteirizadorTeste, PlanilhaDePedidosLidaDeVolta)
{
    const auto pedidos = pedidosVisilog();
    const ArquivoRoteirizador r = GeraArquivoRoteirizador(db(), ui, destino, pedidos);
    ASSERT_TRUE(r.gerado) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(r.nome, "PED" + carimbo + ".xls");

    const teste::PlanilhaLida lida = teste::leXls(r.caminho);
    ASSERT_EQ(lida.abas.size(), 1u);
    const teste::AbaLida& aba = lida.abas[0];
    EXPECT_EQ(aba.nome, "Pedidos_xls");
    const QStringList cabecalhos { "Documento", "CNPJ Cliente", "Nome", "Dt. Registro",
        "Dt Prevista de Operacao", "Peso", "Volume", "Valor", "Tempo Servico", "Inicio Janela", "Fim Janela",
        "Endereco", "Numero", "Bairro", "Cidade", "Estado (UF)", "CEP", "Complemento", "Referencia",
        "Longitude", "Latitude", "Obs.", "Tipo Trans (D,I)", "Tipo Operacao" };
    const int larguras[]
        = { 12, 15, 7, 15, 26, 7, 9, 8, 16, 16, 13, 11, 9, 9, 9, 14, 6, 14, 13, 12, 11, 7, 19, 16 };
    for (int c = 0; c < cabecalhos.size(); ++c) {
        EXPECT_EQ(aba.celula(0, c).tipo, teste::CelulaLida::Texto);
        EXPECT_EQ(aba.celula(0, c).texto, cabecalhos[c]) << "coluna " << c;
        ASSERT_TRUE(aba.larguras.count(c)) << "coluna " << c;
        EXPECT_NEAR(aba.larguras.at(c), larguras[c], 0.05) << "coluna " << c;
    }
    EXPECT_EQ(aba.celula(0, 24).tipo, teste::CelulaLida::Ausente);

    using T = teste::CelulaLida;
    // Row 1: every kind of cell.
    EXPECT_EQ(aba.celula(1, 0).texto, "1001");
    EXPECT_EQ(aba.celula(1, 0).tipo, T::Texto); // a code stays text
    EXPECT_EQ(aba.celula(1, 2).texto, "Padaria Conceição");
    EXPECT_EQ(aba.celula(1, 3).tipo, T::Ausente); // never filled
    EXPECT_EQ(aba.celula(1, 4).tipo, T::Data);
    EXPECT_EQ(aba.celula(1, 4).texto, "2026-12-14");
    EXPECT_EQ(aba.celula(1, 4).formato, "dd/mm/yyyy"); // shown day/month/four-digit year
    EXPECT_EQ(aba.celula(1, 5).tipo, T::Numero);
    EXPECT_EQ(aba.celula(1, 5).numero, 12345.678901234);
    EXPECT_EQ(aba.celula(1, 6).numero, 3);
    EXPECT_EQ(aba.celula(1, 7).numero, 1500.75);
    EXPECT_EQ(aba.celula(1, 8).numero, 20);
    for (const int c : { 9, 10, 19, 20 }) { // numbers never filled are written as 0
        EXPECT_EQ(aba.celula(1, c).tipo, T::Numero) << "coluna " << c;
        EXPECT_EQ(aba.celula(1, c).numero, 0) << "coluna " << c;
    }
    EXPECT_EQ(aba.celula(1, 11).texto, "Rua São Sebastião, 123");
    EXPECT_EQ(aba.celula(1, 12).texto, "123");
    EXPECT_EQ(aba.celula(1, 12).tipo, T::Texto);
    EXPECT_EQ(aba.celula(1, 13).texto, "Jardim América");
    EXPECT_EQ(aba.celula(1, 15).texto, "SP");
    EXPECT_EQ(aba.celula(1, 16).texto, "01234567"); // leading zero kept
    for (const int c : { 17, 18, 21, 22, 23 }) // empty texts leave empty cells
        EXPECT_EQ(aba.celula(1, c).tipo, T::Ausente) << "coluna " << c;
    // Row 2: an order without delivery date leaves that cell untouched.
    EXPECT_EQ(aba.celula(2, 0).texto, "1002");
    EXPECT_EQ(aba.celula(2, 2).texto, "Açougue Boi € Bom");
    EXPECT_EQ(aba.celula(2, 4).tipo, T::Ausente);
    EXPECT_EQ(aba.celula(2, 5).numero, 0);
    EXPECT_EQ(aba.celula(3, 0).tipo, T::Ausente);

    EXPECT_TRUE(ui.mensagens().isEmpty());
    EXPECT_EQ(ui.progresso().first(), "inicia 2 ...");
    EXPECT_EQ(ui.progresso().at(1), "avanca 0 Gerando Arquivo " + r.nome + "...");
}

TEST_F(ArquivoRoteirizadorTeste, PlanilhaDeClientesLidaDeVolta)
{
    const auto clientes = clientesVisilog();
    const ArquivoRoteirizador r = GeraArquivoRoteirizador(db(), ui, destino, clientes);
    ASSERT_TRUE(r.gerado) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(r.nome, "CLI" + carimbo + ".xls");

    const teste::AbaLida aba = teste::leXls(r.caminho).abas.at(0);
    EXPECT_EQ(aba.nome, "Clientes_xls");
    const QStringList cabecalhos { "ID_Entrada", "CNPJ", "Nome", "Endereco", "Numero", "Referencia", "Bairro",
        "Cidade", "Estado (UF)", "CEP", "Interface", "Complemento", "Latitude", "Longitude",
        "Tipo Transp (D,I)", "Dt. Registro", "Inicio Janela", "Fim Janela", "Tempo Servico", "Cod. Setor",
        "Descr. Setor", "Cod. SubSetor", "Descr. SubSetor", "Cod Regiao", "Descr. Regiao", "Obs.",
        "Endere. Transp", "Num. Transp", "CEP Transp", "Bairro Transp", "Cidade Transp", "Estado (UF) Transp",
        "Complemento Transp", "Nome Transp", "Latitude Transp", "Longitude Transp" };
    const int larguras[] = { 13, 7, 7, 11, 9, 13, 9, 9, 14, 6, 12, 14, 11, 12, 20, 15, 16, 13, 16, 13, 15, 16,
        18, 13, 16, 7, 17, 14, 13, 16, 16, 21, 21, 14, 18, 19 };
    ASSERT_EQ(cabecalhos.size(), 36);
    for (int c = 0; c < cabecalhos.size(); ++c) {
        EXPECT_EQ(aba.celula(0, c).texto, cabecalhos[c]) << "coluna " << c;
        ASSERT_TRUE(aba.larguras.count(c)) << "coluna " << c;
        EXPECT_NEAR(aba.larguras.at(c), larguras[c], 0.05) << "coluna " << c;
    }
    using T = teste::CelulaLida;
    const QHash<int, QString> textos { { 0, "I" }, { 1, "100" }, { 2, "Padaria Conceição Ltda" },
        { 3, "Rua São Sebastião, 123" }, { 4, "123" }, { 6, "Jardim América" }, { 7, "São Paulo" },
        { 8, "SP" }, { 9, "01234567" }, { 23, "3" }, { 24, "Região Norte" } };
    for (int c = 0; c < 36; ++c) {
        const T celula = aba.celula(1, c);
        if (textos.contains(c)) {
            EXPECT_EQ(celula.tipo, T::Texto) << "coluna " << c;
            EXPECT_EQ(celula.texto, textos[c]) << "coluna " << c;
        } else if (c == 12 || c == 13 || (c >= 16 && c <= 18) || c == 34 || c == 35) {
            EXPECT_EQ(celula.tipo, T::Numero) << "coluna " << c;
            EXPECT_EQ(celula.numero, 0) << "coluna " << c;
        } else {
            EXPECT_EQ(celula.tipo, T::Ausente) << "coluna " << c;
        }
    }
}

// Workbooks of the same second follow the text files' rule: "_1", "_2", never a
// replaced file and never a question.
TEST_F(ArquivoRoteirizadorTeste, PlanilhaDoMesmoSegundoNuncaSubstituiAAnterior)
{
    const auto pedidos = pedidosVisilog();
    const ArquivoRoteirizador primeira = GeraArquivoRoteirizador(db(), ui, destino, pedidos);
    ASSERT_TRUE(primeira.gerado);
    const QByteArray original = bytesDe(primeira.caminho);
    ListaRegistros<TPedidoRastreador> maior = pedidosVisilog();
    maior.push_back(std::make_unique<TPedidoRastreador>(*maior.front()));

    const ArquivoRoteirizador segunda = GeraArquivoRoteirizador(db(), ui, destino, maior);
    const ArquivoRoteirizador terceira = GeraArquivoRoteirizador(db(), ui, destino, clientesVisilog());
    const ArquivoRoteirizador quarta = GeraArquivoRoteirizador(db(), ui, destino, clientesVisilog());

    EXPECT_EQ(primeira.nome, "PED" + carimbo + ".xls");
    ASSERT_TRUE(segunda.gerado);
    EXPECT_EQ(segunda.nome, "PED" + carimbo + "_1.xls");
    EXPECT_EQ(segunda.caminho, caminho("PED" + carimbo + "_1.xls"));
    EXPECT_EQ(terceira.nome, "CLI" + carimbo + ".xls");
    EXPECT_EQ(quarta.nome, "CLI" + carimbo + "_1.xls");
    EXPECT_EQ(bytesDe(primeira.caminho), original);
    EXPECT_EQ(teste::leXls(primeira.caminho).abas.at(0).celula(3, 0).tipo, teste::CelulaLida::Ausente);
    EXPECT_EQ(teste::leXls(segunda.caminho).abas.at(0).celula(3, 0).texto, "1001");
    EXPECT_EQ(teste::leXls(quarta.caminho).abas.at(0).nome, "Clientes_xls");
    QStringList esperados { "CLI" + carimbo + ".xls", "CLI" + carimbo + "_1.xls", "PED" + carimbo + ".xls",
        "PED" + carimbo + "_1.xls" };
    QStringList presentes = arquivos();
    esperados.sort();
    presentes.sort();
    EXPECT_EQ(presentes, esperados);
    EXPECT_TRUE(ui.mensagens().isEmpty());
}

TEST_F(ArquivoRoteirizadorTeste, PlanilhaQueNaoPodeSerSalvaNaoEGerada)
{
    const QString arquivo = caminho("ocupado");
    ASSERT_TRUE(QFile(arquivo).open(QIODevice::WriteOnly));
    DestinoExportacao invalido = destino;
    invalido.pasta = arquivo;
    const ArquivoRoteirizador r = GeraArquivoRoteirizador(db(), ui, invalido, clientesVisilog());
    EXPECT_FALSE(r.gerado);
    EXPECT_TRUE(r.nome.isEmpty());
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_EQ(ui.mensagens()[0].texto,
        "Erro ao Salvar o arquivo no caminho " + QDir(arquivo).filePath("CLI" + carimbo + ".xls"));
    EXPECT_EQ(ui.mensagens()[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(arquivos(), QStringList { "ocupado" });
}
