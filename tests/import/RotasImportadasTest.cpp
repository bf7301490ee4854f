// The imported runs over the stand-in database: the list of a period by day, a run's
// romaneios and orders as they are now, the stored file, and the undo with its preview
// against the ERP's own undo procedure.
#include "import/RotasImportadas.h"
#include "common/Error.h"
#include "console/DadosConsole.h"
#include "import/CenarioRetorno.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rot::test
{
namespace
{

using namespace rot::retorno;

QList<qlonglong> coluna(const Result& r, const char* campo)
{
    QList<qlonglong> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << r.value(i, QString::fromLatin1(campo)).toLongLong();
    return out;
}

class RotasImportadas : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
    }
    // A Roadnet run of company 5: 501 and 502 on ABC-1234 (romaneio r1), 503 on XYZ 9876 (r2).
    qlonglong importa()
    {
        Importacao importacao(db());
        const ExecucaoRetorno e = importacao.roadnet(arquivoFixo("roadnet_limpo.txt"));
        if (e.resultado <= 0)
            throw std::runtime_error("a importação de teste falhou");
        const Result r = db().exec("SELECT sequencial_romaneio FROM norax_ven.romaneio ORDER BY 1");
        r1 = r.value(0, 0).toLongLong();
        r2 = r.value(1, 0).toLongLong();
        return e.resultado;
    }
    qlonglong novoRomaneio(qlonglong veiculo)
    {
        return db()
            .scalar("INSERT INTO norax_ven.romaneio (sequencial_romaneio, codigo_empresa, codigo_veiculo)"
                    " VALUES (nextval('norax_ven.sq_romaneio'), 5, :v) RETURNING sequencial_romaneio",
                { { "v", veiculo } })
            .toLongLong();
    }
    qlonglong romaneioDoPedido(qlonglong pedido)
    {
        return db()
            .scalar("SELECT sequencial_romaneio FROM norax_ven.pedido WHERE sequencial_pedido = :p",
                { { "p", pedido } })
            .toLongLong();
    }
    bool existe(const char* tabela, const char* coluna, qlonglong chave)
    {
        return !db().scalar(QStringLiteral("SELECT 1 FROM norax_ven.%1 WHERE %2 = :k")
                                .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna)),
                        { { "k", chave } })
                    .isNull();
    }
    qlonglong r1 = 0;
    qlonglong r2 = 0;
};

TEST_F(RotasImportadas, ListaDoPeriodoComparaDiasSemHora)
{
    // Runs of company 5 at the edges of 10/03 (and one of company 3 inside it).
    struct Rodada {
        qlonglong id;
        int empresa;
        const char* quando;
        const char* situacao;
    };
    const Rodada rodadas[] = {
        { 11, 5, "2026-03-09 23:59:59", "F" },
        { 12, 5, "2026-03-10 00:00:00", "F" },
        { 13, 5, "2026-03-10 23:59:59", "P" },
        { 14, 5, "2026-03-11 00:00:00", "F" },
        { 15, 3, "2026-03-10 12:00:00", "F" },
    };
    for (const Rodada& r : rodadas)
        db().exec(
            "INSERT INTO norax_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, "
            "data_importacao,"
            " nome_arquivo, situacao) VALUES (:id, :empresa, CAST(:quando AS timestamp), 'R.TXT', :situacao)",
            { { "id", r.id }, { "empresa", r.empresa }, { "quando", r.quando }, { "situacao", r.situacao } });

    struct Caso {
        QDate de, ate;
        QList<qlonglong> ids;
    };
    const Caso casos[] = {
        { QDate(2026, 3, 10), QDate(2026, 3, 10), { 12, 13 } }, // late on the last day counts
        { QDate(2026, 3, 9), QDate(2026, 3, 10), { 11, 12, 13 } },
        { QDate(2026, 3, 11), QDate(2026, 3, 31), { 14 } },
        { QDate(2026, 3, 12), QDate(2026, 3, 1), {} },
    };
    for (const Caso& c : casos) {
        const Result r = abreRetornos(db(), { .empresa = 5, .dataInicial = c.de, .dataFinal = c.ate });
        EXPECT_EQ(coluna(r, "id_retorno_roteirizador"), c.ids) << c.de.toString(Qt::ISODate).toStdString();
    }
    const Result r = abreRetornos(
        db(), { .empresa = 5, .dataInicial = QDate(2026, 3, 10), .dataFinal = QDate(2026, 3, 10) });
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.value(0, "SITUACAODESC").toString(), "Finalizado");
    EXPECT_EQ(r.value(1, "SITUACAODESC").toString(), "Pendente");
    for (const char* campo :
        { "codigo_empresa", "data_importacao", "situacao", "arquivo", "nome_arquivo", "inconsistencias" })
        EXPECT_GE(r.columnIndex(QString::fromLatin1(campo)), 0) << campo;
}

TEST_F(RotasImportadas, DetalhesMostramOPedidoNoRomaneioDeAgora)
{
    db().exec("INSERT INTO norax_fro.modelo (codigo_modelo, descricao) VALUES (9, 'Truck')");
    db().exec("UPDATE norax_fro.equipamento SET codigo_modelo = 9, codigo_proprietario = 7 WHERE "
              "codigo_equipamento = 2");
    const qlonglong id = importa();
    // After the import, 502 was moved by hand to a romaneio of vehicle 3.
    const qlonglong outro = novoRomaneio(3);
    db().exec("UPDATE norax_ven.pedido SET sequencial_romaneio = :r WHERE sequencial_pedido = 502",
        { { "r", outro } });

    const Result romaneios = abreRomaneiosRetorno(db(), id);
    ASSERT_EQ(coluna(romaneios, "sequencial_romaneio"), QList<qlonglong>({ r1, r2, outro }));
    const QStringList esperado = { "ABC-1234||", "XYZ 9876|Truck|Frota Própria", "DEF-5678||Frota Própria" };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QStringList({ romaneios.value(i, "NUMERO_PLACA").toString(),
                                  romaneios.value(i, "MODELO").toString(),
                                  romaneios.value(i, "PROPRIETARIO").toString() })
                      .join('|'),
            esperado[i]);

    const Result pedidos = abrePedidosRetorno(db(), id);
    EXPECT_EQ(coluna(pedidos, "sequencial_pedido"), QList<qlonglong>({ 501, 502, 503 }));
    EXPECT_EQ(coluna(pedidos, "sequencial_romaneio"), QList<qlonglong>({ r1, outro, r2 }));
    EXPECT_FALSE(pedidos.value(0, "RAZAO_SOCIAL").toString().isEmpty());
    for (const char* campo : { "data_emissao", "valor", "ordem_carregamento", "id_integracao_ravex" })
        EXPECT_GE(pedidos.columnIndex(QString::fromLatin1(campo)), 0) << campo;
}

TEST_F(RotasImportadas, PreviaEhOQueODesfazerFaz)
{
    const qlonglong id = importa();
    // 502 moved to another romaneio after the import; an unrelated romaneio with order 504.
    const qlonglong movido = novoRomaneio(3);
    db().exec("UPDATE norax_ven.pedido SET sequencial_romaneio = :r WHERE sequencial_pedido = 502",
        { { "r", movido } });
    pedido(db(), { .numero = 504, .empresa = kEmpresaRoadnet });
    const qlonglong alheio = novoRomaneio(1);
    db().exec("UPDATE norax_ven.pedido SET sequencial_romaneio = :r WHERE sequencial_pedido = 504",
        { { "r", alheio } });

    const QString antes = estadoDoBanco(db());
    const PreviaDesfazer previa = previaDesfazer(db(), id);
    EXPECT_EQ(estadoDoBanco(db()), antes); // the trial left nothing
    EXPECT_FALSE(db().inTransaction());
    ASSERT_TRUE(previa.existe);
    EXPECT_FALSE(previa.recusada);
    QList<qlonglong> romaneios, pedidos;
    for (const auto& r : previa.romaneios)
        romaneios << r.romaneio;
    for (const auto& p : previa.pedidos)
        pedidos << p.pedido;
    EXPECT_EQ(romaneios, QList<qlonglong>({ r1, r2, movido }));
    EXPECT_EQ(pedidos, QList<qlonglong>({ 501, 502, 503 }));
    EXPECT_EQ(previa.romaneios.at(0).placa, "ABC-1234");
    EXPECT_EQ(previa.romaneios.at(0).pedidos, 1);
    EXPECT_TRUE(previa.romaneiosRecusados().isEmpty());

    InteracaoRoteirizada ui;
    ui.enfileiraResposta(Resposta::Sim);
    int previas = 0, reaberturas = 0;
    const PassosDesfazer passos { .mostraPrevia = [&](const PreviaDesfazer&) { ++previas; },
        .reabreLista = [&] { ++reaberturas; } };
    EXPECT_EQ(desfazRetorno(db(), ui, id, 5, passos), DesfechoDesfazer::Desfeito);
    EXPECT_EQ(ui.textos(), QStringList({ perguntaDesfazer(), mensagemDesfeita() }));
    EXPECT_EQ(previas, 1);
    EXPECT_EQ(reaberturas, 1);
    // Exactly what the preview said: its romaneios gone, its orders pending again, the rest as it was.
    EXPECT_FALSE(existe("retorno_roteirizador", "id_retorno_roteirizador", id));
    for (qlonglong r : romaneios)
        EXPECT_FALSE(existe("romaneio", "sequencial_romaneio", r)) << r;
    for (qlonglong p : pedidos)
        EXPECT_EQ(romaneioDoPedido(p), 0) << p;
    EXPECT_TRUE(existe("romaneio", "sequencial_romaneio", alheio));
    EXPECT_EQ(romaneioDoPedido(504), alheio);
}

TEST_F(RotasImportadas, RomaneioExpedidoRecusaComOMotivoDoErp)
{
    const qlonglong id = importa();
    db().exec("UPDATE norax_ven.romaneio SET expedido = 1 WHERE sequencial_romaneio = :r", { { "r", r2 } });
    const QString antes = estadoDoBanco(db());

    const PreviaDesfazer previa = previaDesfazer(db(), id);
    EXPECT_EQ(estadoDoBanco(db()), antes);
    EXPECT_TRUE(db().scalar("SELECT inconsistencias FROM norax_ven.retorno_roteirizador").isNull());
    ASSERT_TRUE(previa.recusada);
    const QString motivo
        = QStringLiteral("A rota não pode ser desfeita:\nRomaneio %1 já foi expedido.").arg(r2);
    EXPECT_EQ(previa.motivo, motivo);
    EXPECT_EQ(previa.romaneiosRecusados(), QList<qlonglong>({ r2 }));
    EXPECT_EQ(previa.romaneios.size(), 2);
    EXPECT_TRUE(
        textoPrevia(previa).join('\n').contains(QStringLiteral("Romaneio %1 já foi expedido.").arg(r2)));

    InteracaoRoteirizada ui;
    ui.enfileiraResposta(Resposta::Sim);
    EXPECT_EQ(desfazRetorno(db(), ui, id, 5), DesfechoDesfazer::NaoDesfeito);
    EXPECT_EQ(ui.textos(), QStringList({ perguntaDesfazer(), mensagemNaoDesfeita() }));
    EXPECT_EQ(db().scalar("SELECT inconsistencias FROM norax_ven.retorno_roteirizador").toString(), motivo);
    EXPECT_TRUE(existe("romaneio", "sequencial_romaneio", r1));
    EXPECT_EQ(romaneioDoPedido(503), r2);
}

TEST_F(RotasImportadas, RavexRecusadoDepoisDaPerguntaENaoNaoFazNada)
{
    const qlonglong id = importa();
    db().exec("UPDATE norax_ven.parametros SET layout_exportacao_dados = 4 WHERE codigo_empresa = 5");
    ASSERT_EQ(layoutDaEmpresa(db(), 5), 4);
    const QString antes = estadoDoBanco(db());
    int previas = 0;
    const PassosDesfazer passos { .mostraPrevia = [&](const PreviaDesfazer&) { ++previas; } };

    InteracaoRoteirizada ui;
    ui.enfileiraResposta(Resposta::Sim);
    EXPECT_EQ(desfazRetorno(db(), ui, id, kLayoutRavex, passos), DesfechoDesfazer::RavexNaoPermitido);
    EXPECT_EQ(ui.textos(), QStringList({ perguntaDesfazer(), mensagemRavexNaoPermitido() }));
    EXPECT_EQ(previas, 0);
    EXPECT_EQ(estadoDoBanco(db()), antes);

    InteracaoRoteirizada nao;
    nao.enfileiraResposta(Resposta::Nao);
    EXPECT_EQ(desfazRetorno(db(), nao, id, 5), DesfechoDesfazer::Cancelado);
    EXPECT_EQ(nao.textos(), QStringList({ perguntaDesfazer() }));
    EXPECT_EQ(estadoDoBanco(db()), antes);
}

TEST_F(RotasImportadas, FalhaDaChamadaEhIgnoradaEARotaFica)
{
    const qlonglong id = importa();
    db().exec("ALTER FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados(numeric) RENAME TO desfazer_fora");
    InteracaoRoteirizada ui;
    ui.enfileiraResposta(Resposta::Sim);
    QString falha;
    const PassosDesfazer passos { .falhaChamada = [&](const QString& f) { falha = f; } };
    EXPECT_EQ(desfazRetorno(db(), ui, id, 5, passos), DesfechoDesfazer::NaoDesfeito);
    EXPECT_EQ(ui.textos(), QStringList({ perguntaDesfazer(), mensagemNaoDesfeita() }));
    EXPECT_TRUE(falha.contains("pkg_romaneio_desfazer_roteirizados")) << falha.toStdString();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(existe("retorno_roteirizador", "id_retorno_roteirizador", id));
}

TEST_F(RotasImportadas, ArquivoGuardadoVaiParaPastaPrivadaComONomeBase)
{
    const qlonglong id = importa();
    const auto arquivo = leArquivoRetorno(db(), id);
    ASSERT_TRUE(arquivo.has_value());
    EXPECT_EQ(arquivo->nome, "RETORNO.TXT");
    EXPECT_EQ(arquivo->bytes, arquivoFixo("roadnet_limpo.txt"));

    struct Caso {
        QString armazenado, gravado;
    };
    const Caso casos[] = {
        { "RETORNO.TXT", "RETORNO.TXT" },
        { "../../.bashrc", ".bashrc" },
        { "C:\\Rotas\\dia 10.txt", "dia 10.txt" },
        { "/etc/passwd", "passwd" },
        { "", QStringLiteral("retorno_%1").arg(id) },
        { "..", QStringLiteral("retorno_%1").arg(id) },
        { "pasta/", QStringLiteral("retorno_%1").arg(id) },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(nomeSeguroArquivo(c.armazenado, id), c.gravado) << c.armazenado.toStdString();

    // Written under its base name in the user's own folder, readable by the user alone;
    // a second file of the same name takes the same path and replaces the first.
    const QString caminho = gravaArquivoTemporario({ "../sub/R.TXT", "primeiro" }, id);
    const QFileInfo info(caminho);
    EXPECT_EQ(info.fileName(), "R.TXT");
    EXPECT_TRUE(info.absolutePath().startsWith(QDir(QDir::tempPath()).absolutePath()));
    EXPECT_EQ(
        (info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
            .toInt(),
        0);
    const QFileInfo pasta(info.absolutePath());
    EXPECT_EQ(
        (pasta.permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup))
            .toInt(),
        0);
    EXPECT_EQ(gravaArquivoTemporario({ "R.TXT", "segundo" }, id), caminho);
    QFile lido(caminho);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), "segundo");
    EXPECT_EQ(QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden).filter("R.TXT").size(), 1);
    QFile::remove(caminho);

    // Runs without a stored file (Visilog, Ravex) and runs that are gone have none.
    db().exec("UPDATE norax_ven.retorno_roteirizador SET arquivo = NULL");
    EXPECT_FALSE(leArquivoRetorno(db(), id).has_value());
    EXPECT_FALSE(leArquivoRetorno(db(), id + 1000).has_value());
}

} // namespace
} // namespace rot::test
