// The imported runs over the stand-in database: the list of a period by day, a run's
// romaneios and orders as they are now, the stored file, and the undo with its preview
// against the ERP's own undo procedure: exactly the run's work, or a refusal with its reason.
#include "import/RotasImportadas.h"
#include "common/Error.h"
#include "common/Funcoes.h"
#include "console/DadosConsole.h"
#include "import/CenarioRetorno.h"
#include "import/ImportadorVisilog.h"
#include "support/TestDatabase.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rot::test
{
namespace
{

using namespace rot::retorno;

// Rows come out in the order of the query, so comparing the returned list with an expected one
// checks the sorting as well as the keys. An SQL null becomes 0.
QList<qlonglong> coluna(const Result& r, const char* campo)
{
    QList<qlonglong> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << r.value(i, QString::fromLatin1(campo)).toLongLong();
    return out;
}

// Each test starts from the import scenario that SetUp writes. The helpers work straight on the
// tables, so a test can bring about what a user would do by hand after an import, and can read the
// outcome without going through the functions under test.
class RotasImportadas : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the scenario is written through db().
        DatabaseTest::SetUp();
        cenarioRetorno(db());
    }
    // A Roadnet run of company 5: 501 and 502 on ABC-1234 (romaneio r1), 503 on XYZ 9876 (r2).
    qlonglong importa()
    {
        Importacao importacao(db());
        // A case may leave an earlier run of the same file standing: imported again.
        importacao.ui().setRespostaPadrao(Resposta::Sim);
        const ExecucaoRetorno e = importacao.roadnet(arquivoFixo("roadnet_limpo.txt"));
        // A positive result is the id of the new run; 0 or less means no run was made. The helper
        // throws because the fatal gtest assertions can only be used in functions returning void,
        // and a test going on with r1 and r2 unset would mislead.
        if (e.resultado <= 0)
            throw std::runtime_error("a importação de teste falhou");
        // This takes the two lowest romaneio numbers of the whole table, so r1 and r2 belong to
        // this run as long as no older romaneio is left. A test that imports more than once has to
        // empty the table in between.
        const Result r = db().exec("SELECT sequencial_romaneio FROM norax_ven.romaneio ORDER BY 1");
        r1 = r.value(0, 0).toLongLong();
        r2 = r.value(1, 0).toLongLong();
        return e.resultado;
    }
    // Makes a romaneio that no run owns: id_retorno_roteirizador is not filled in, which is how
    // the tests imitate one made by hand. The company is fixed at 5, so a test about company 3 has
    // to change it afterwards.
    qlonglong novoRomaneio(qlonglong veiculo)
    {
        return db()
            .scalar("INSERT INTO norax_ven.romaneio (sequencial_romaneio, codigo_empresa, codigo_veiculo)"
                    " VALUES (nextval('norax_ven.sq_romaneio'), 5, :v) RETURNING sequencial_romaneio",
                { { "v", veiculo } })
            .toLongLong();
    }
    // Gives 0 for an order without a romaneio, since a null value converts to 0. A caller
    // comparing with another converted value has to rule out null there first, or 0 would match 0.
    qlonglong romaneioDoPedido(qlonglong pedido)
    {
        return db()
            .scalar("SELECT sequencial_romaneio FROM norax_ven.pedido WHERE sequencial_pedido = :p",
                { { "p", pedido } })
            .toLongLong();
    }
    // Table and column are put into the SQL text because a placeholder can stand only for a value;
    // the key itself is bound. Pass literals for the two names. No matching row yields a null
    // scalar, hence false.
    bool existe(const char* tabela, const char* coluna, qlonglong chave)
    {
        return !db().scalar(QStringLiteral("SELECT 1 FROM norax_ven.%1 WHERE %2 = :k")
                                .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna)),
                        { { "k", chave } })
                    .isNull();
    }
    // Set by importa() and 0 before it. Lambdas that use r1 or r2 must therefore run after the
    // import, not merely be written after it.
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
    // Runs 11 and 14 lie just outside 10/03, one second before it starts and at the first instant
    // of the next day; 12 and 13 are its first and last seconds. Comparing against midnight of the
    // final date would lose 13. Run 15 is inside the day but of another company, so it must not
    // show up.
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
    // The last case starts after it ends and expects an empty list, not an error.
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
    // The day of 10/03 again, now for the contents: row 0 is run 12 with situation F, row 1 is run
    // 13 with P, and each code must come back as its description.
    const Result r = abreRetornos(
        db(), { .empresa = 5, .dataInicial = QDate(2026, 3, 10), .dataFinal = QDate(2026, 3, 10) });
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.value(0, "SITUACAODESC").toString(), "Finalizado");
    EXPECT_EQ(r.value(1, "SITUACAODESC").toString(), "Pendente");
    // Only the presence of these columns is checked, since code that reads them by name depends on
    // it.
    for (const char* campo :
        { "codigo_empresa", "data_importacao", "situacao", "arquivo", "nome_arquivo", "inconsistencias" })
        EXPECT_GE(r.columnIndex(QString::fromLatin1(campo)), 0) << campo;
}

TEST_F(RotasImportadas, DetalhesMostramOPedidoNoRomaneioDeAgora)
{
    // Only equipment 2 gets a model here. A vehicle without model or owner must still be listed,
    // with those fields empty, as the expected lines further down show for ABC-1234.
    db().exec("INSERT INTO norax_fro.modelo (codigo_modelo, descricao) VALUES (9, 'Truck')");
    db().exec("UPDATE norax_fro.equipamento SET codigo_modelo = 9, codigo_proprietario = 7 WHERE "
              "codigo_equipamento = 2");
    const qlonglong id = importa();
    // After the import, 502 was moved by hand to a romaneio of vehicle 3.
    const qlonglong outro = novoRomaneio(3);
    db().exec("UPDATE norax_ven.pedido SET sequencial_romaneio = :r WHERE sequencial_pedido = 502",
        { { "r", outro } });

    // Three romaneios are expected although the run created two: outro never got the run's id and
    // is listed because it now holds order 502. r1 stays in the list with 501.
    const Result romaneios = abreRomaneiosRetorno(db(), id);
    ASSERT_EQ(coluna(romaneios, "sequencial_romaneio"), QList<qlonglong>({ r1, r2, outro }));
    // One line per romaneio in the order r1, r2, outro, as plate, model and owner. Joining them
    // with a bar keeps an empty field visible: "DEF-5678||Frota Própria" has an owner but no
    // model.
    const QStringList esperado = { "ABC-1234||", "XYZ 9876|Truck|Frota Própria", "DEF-5678||Frota Própria" };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QStringList({ romaneios.value(i, "NUMERO_PLACA").toString(),
                                  romaneios.value(i, "MODELO").toString(),
                                  romaneios.value(i, "PROPRIETARIO").toString() })
                      .join('|'),
            esperado[i]);

    const Result pedidos = abrePedidosRetorno(db(), id);
    EXPECT_EQ(coluna(pedidos, "sequencial_pedido"), QList<qlonglong>({ 501, 502, 503 }));
    // Read beside the orders 501, 502 and 503: the middle one shows outro, its present romaneio,
    // and not r1, where the import had put it.
    EXPECT_EQ(coluna(pedidos, "sequencial_romaneio"), QList<qlonglong>({ r1, outro, r2 }));
    EXPECT_FALSE(pedidos.value(0, "RAZAO_SOCIAL").toString().isEmpty());
    for (const char* campo : { "data_emissao", "valor", "ordem_carregamento", "id_integracao_ravex" })
        EXPECT_GE(pedidos.columnIndex(QString::fromLatin1(campo)), 0) << campo;
}

// What the undo changed, read from the database around it, in the preview's terms.
struct Mudancas {
    // The lists keep the ascending order of the snapshots, so they can be compared directly with
    // the keys of the preview.
    QList<qlonglong> romaneios, pedidos, despesas, itens, notas;
    QString colunas; // order:column for every import column that was set and is now empty
};
// mudancas() reads this result by position: column 0 is the order, column 1 its romaneio, and from
// column 2 on come the columns filled by an import. A new import column goes at the end. The
// sorting by order lets two snapshots be compared row by row.
const QString kEstadoPedidos = QStringLiteral(
    "SELECT sequencial_pedido, sequencial_romaneio, ordem_carregamento, usuario_inclusao_romaneio,"
    " data_inclusao_romaneio, rota_monitoramento_id, rota_monitoramento_codigo, rota_monitoramento_poi"
    "  FROM norax_ven.pedido ORDER BY sequencial_pedido");

// The query has to name its key column "chave", as that is the name looked up in the result.
QList<qlonglong> chavesDe(Database& db, const char* sql)
{
    return coluna(db.exec(QString::fromLatin1(sql)), "chave");
}

// The state of the tables at one moment. Orders are kept as whole rows because the undo empties
// their columns and leaves the rows; for the other tables the keys are enough. An invoice is
// listed only while it has a romaneio, so one that merely loses the link counts as gone.
struct Retrato {
    QList<qlonglong> romaneios, despesas, itens, notas;
    Result pedidos;
    static Retrato de(Database& db)
    {
        // The values fill the fields by position, so the queries must stay in the order in which
        // the fields are declared. The four key lists have the same type, and swapping two of them
        // would still compile.
        return { chavesDe(db, "SELECT sequencial_romaneio AS chave FROM norax_ven.romaneio ORDER BY 1"),
            chavesDe(db, "SELECT sequencial_controle AS chave FROM norax_fro.lancamento_despesa ORDER BY 1"),
            chavesDe(db,
                "SELECT sequencial_item_lancamento AS chave FROM norax_fro.item_lancamento_despesa ORDER BY "
                "1"),
            chavesDe(db,
                "SELECT id_nota_fiscal AS chave FROM norax_nfe.nota_fiscal WHERE sequencial_romaneio IS NOT "
                "NULL ORDER BY 1"),
            db.exec(kEstadoPedidos) };
    }
};

// Finds what was there before and is gone after. Row i of both snapshots is taken to be the same
// order, so no order may be added or removed between them. Only a change from set to empty is
// noted: if order 301 had a romaneio and ordem_carregamento 1 and both are null afterwards, 301
// goes into pedidos and "301:ORDEM_CARREGAMENTO" into colunas.
Mudancas mudancas(const Retrato& antes, const Retrato& depois)
{
    // Keeps the keys of the first list that the second lacks, in their original order.
    const auto sumiram = [](const QList<qlonglong>& a, const QList<qlonglong>& d) {
        QList<qlonglong> out;
        for (qlonglong k : a)
            if (!d.contains(k))
                out << k;
        return out;
    };
    // Orders and columns start empty here because they need the row-by-row comparison below.
    Mudancas m { sumiram(antes.romaneios, depois.romaneios), {}, sumiram(antes.despesas, depois.despesas),
        sumiram(antes.itens, depois.itens), sumiram(antes.notas, depois.notas), {} };
    QStringList colunas;
    for (int i = 0; i < antes.pedidos.rowCount(); ++i) {
        if (!antes.pedidos.value(i, 1).isNull() && depois.pedidos.value(i, 1).isNull())
            m.pedidos << antes.pedidos.value(i, 0).toLongLong();
        // Starts at 2 because the order number and its romaneio are already handled above.
        for (int c = 2; c < antes.pedidos.columnCount(); ++c)
            if (!antes.pedidos.value(i, c).isNull() && depois.pedidos.value(i, c).isNull())
                colunas << QStringLiteral("%1:%2")
                               .arg(antes.pedidos.value(i, 0).toLongLong())
                               .arg(antes.pedidos.columnName(c).toUpper());
    }
    m.colunas = colunas.join(' ');
    return m;
}

// Builds the same text as Mudancas::colunas, so one string comparison checks which columns are
// named and in what order. For that, the preview has to give upper-case column names, sorted by
// order and then as in kEstadoPedidos.
QString colunasDaPrevia(const PreviaDesfazer& p)
{
    QStringList out;
    for (const EfeitoDesfazer& e : p.efeitos)
        if (e.tipo == "COLUNA")
            out << QStringLiteral("%1:%2").arg(e.chave).arg(e.detalhe);
    return out.join(' ');
}

// A PathFind run with a toll beside a Roadnet run: the undo of the PathFind run takes
// back its romaneio, orders and toll; a later run, a romaneio made by hand with its own
// trip expense and the order it holds stay as they were. The preview lists exactly that.
TEST_F(RotasImportadas, DesfazerLevaSoARodadaEAPreviaDizOQueEleFaz)
{
    // Registered ahead of the import, whose run is expected further down to have one expense with
    // one item.
    cadastroPedagio(db(), kEmpresaPathFind);
    Importacao importacao(db());
    const ExecucaoRetorno pf = importacao.pathFind(arquivoFixo("pathfind_limpo.txt"), kEmpresaPathFind, 50);
    ASSERT_GT(pf.resultado, 0) << pf.mensagens.join('\n').toStdString();
    const qlonglong id = pf.resultado;
    const qlonglong romaneioPf
        = db().scalar(
                  "SELECT sequencial_romaneio FROM norax_ven.romaneio WHERE id_retorno_roteirizador = :id",
                  { { "id", id } })
              .toLongLong();
    ASSERT_GT(romaneioPf, 0);
    // 301 was sent to the planner (integration row 'E'), 302 was not.
    db().exec("INSERT INTO norax_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, "
              "situacao_integracao)"
              " VALUES (1, 301, 'E')");
    // a cancelled invoice keeps its history without the romaneio
    db().exec("INSERT INTO norax_nfe.nota_fiscal (codigo_empresa, numero, serie, data_emissao, situacao, "
              "codigo_cliente, sequencial_romaneio) VALUES (3, 77, '1', LOCALTIMESTAMP(0), 'C', 10, :r)",
        { { "r", romaneioPf } });
    // a later run of company 3 and a hand-made romaneio with its own manual trip expense
    pedido(db(), { .numero = 304, .empresa = kEmpresaPathFind });
    // Order 304 is for the later run and 305 for the romaneio made by hand; neither may be touched
    // by the undo.
    pedido(db(), { .numero = 305, .empresa = kEmpresaPathFind });
    const ExecucaoRetorno depois = importacao.pathFind(
        arquivoDe({ linhaCabecalho("ABC-1234", 1, "10", "0"), linhaParada("ABC-1234", 1, 10, 304) }));
    ASSERT_GT(depois.resultado, 0) << depois.mensagens.join('\n').toStdString();
    const qlonglong aMao = novoRomaneio(3);
    // novoRomaneio() always writes company 5, while this case plays at company 3.
    db().exec(
        "UPDATE norax_ven.romaneio SET codigo_empresa = 3 WHERE sequencial_romaneio = :r", { { "r", aMao } });
    db().exec("UPDATE norax_ven.pedido SET sequencial_romaneio = :r WHERE sequencial_pedido = 305",
        { { "r", aMao } });
    db().exec(
        "INSERT INTO norax_fro.lancamento_despesa (sequencial_controle, codigo_equipamento, data_viagem,"
        " sequencial_romaneio) VALUES (900, 3, CURRENT_DATE, :r)",
        { { "r", aMao } });
    // Expense 900 and its item 900 are in the database both before and after the undo. If the undo
    // took them too, the lists of vanished expenses and items would hold two keys instead of one.
    db().exec(
        "INSERT INTO norax_fro.item_lancamento_despesa (sequencial_item_lancamento, sequencial_controle,"
        " sequencial_tipo_despesa, data_ocorrencia, valor_despesa, origem) VALUES (900, 900, 50, "
        "CURRENT_DATE, "
        "15, 'M')");

    const QString estado = estadoDoBanco(db());
    const PreviaDesfazer previa = previaDesfazer(db(), id, kEmpresaPathFind);
    EXPECT_EQ(estadoDoBanco(db()), estado); // the trial left nothing
    // A transaction left open by the preview would draw the real undo below into it.
    EXPECT_FALSE(db().inTransaction());
    ASSERT_TRUE(previa.existe) << previa.falha.toStdString();
    ASSERT_FALSE(previa.recusada) << previa.motivos.join('\n').toStdString();

    // Taken after the preview and right before the undo, so the difference between the two
    // snapshots is the work of the undo alone.
    const Retrato antes = Retrato::de(db());
    InteracaoRoteirizada ui;
    ui.enfileiraResposta(Resposta::Sim);
    int previas = 0, reaberturas = 0;
    // The callbacks count their calls: the preview must be handed over once, and the list reopened
    // once after a successful undo. Designated initialisers have to follow the order in which the
    // members are declared.
    const PassosDesfazer passos { .mostraPrevia = [&](const PreviaDesfazer&) { ++previas; },
        .reabreLista = [&] { ++reaberturas; } };
    EXPECT_EQ(desfazRetorno(db(), ui, id, kEmpresaPathFind, 3, passos), DesfechoDesfazer::Desfeito);
    EXPECT_EQ(ui.textos(), QStringList({ perguntaDesfazer(), mensagemDesfeita() }));
    EXPECT_EQ(previas, 1);
    EXPECT_EQ(reaberturas, 1);
    EXPECT_FALSE(existe("retorno_roteirizador", "id_retorno_roteirizador", id));

    // What the undo did is what the preview said, and only the run's own work.
    const Mudancas m = mudancas(antes, Retrato::de(db()));
    // Each kind of effect is checked twice, against the preview and then against a known key or
    // count. The first check alone would also pass if both sides were empty.
    EXPECT_EQ(m.romaneios, previa.chaves("ROMANEIO"));
    EXPECT_EQ(m.romaneios, QList<qlonglong>({ romaneioPf }));
    EXPECT_EQ(m.pedidos, previa.chaves("PEDIDO"));
    EXPECT_EQ(m.pedidos, QList<qlonglong>({ 301, 302 }));
    EXPECT_EQ(m.colunas, colunasDaPrevia(previa));
    EXPECT_FALSE(m.colunas.isEmpty());
    EXPECT_EQ(m.despesas, previa.chaves("DESPESA"));
    EXPECT_EQ(m.despesas.size(), 1);
    EXPECT_EQ(m.itens, previa.chaves("ITEM_DESPESA"));
    EXPECT_EQ(m.itens.size(), 1);
    // Invoice 77 stays in its table and only loses its romaneio, which is how it gets into this
    // list.
    EXPECT_EQ(m.notas, previa.chaves("NOTA_FISCAL"));
    EXPECT_EQ(m.notas.size(), 1);
    const QVariant romaneioDepois = db().scalar(
        "SELECT sequencial_romaneio FROM norax_ven.romaneio WHERE id_retorno_roteirizador = :id",
        { { "id", depois.resultado } });
    // Without this check a missing romaneio would turn into 0 and equal the 0 that
    // romaneioDoPedido() gives for an order that had lost its own.
    ASSERT_FALSE(romaneioDepois.isNull());
    EXPECT_EQ(romaneioDoPedido(304), romaneioDepois.toLongLong());
    EXPECT_EQ(romaneioDoPedido(305), aMao);
    EXPECT_TRUE(existe("retorno_roteirizador", "id_retorno_roteirizador", depois.resultado));

    // Where each order lands and what the user reads.
    const QString texto = textoPrevia(previa).join('\n');
    // Order 301 has an integration row with 'E' and returns to Enviados; 302 has no such row and
    // returns to Pendentes.
    EXPECT_TRUE(
        texto.contains(QStringLiteral("Pedido 301 (romaneio %1): vai para a lista Enviados").arg(romaneioPf)))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(
        QStringLiteral("Pedido 302 (romaneio %1): vai para a lista Pendentes").arg(romaneioPf)))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("Despesas de viagem excluídas:")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("valor 45,67")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Nota fiscal 77 série 1")) << texto.toStdString();
    // The search is case-sensitive, so the "lista Pendentes" expected above does not count as a
    // match here.
    EXPECT_FALSE(texto.contains("lista de pendentes")) << texto.toStdString();
}

// The refusals the tab meets: the reason stored with the run and shown in the preview;
// nothing of the run changes.
TEST_F(RotasImportadas, RecusasGuardamOMotivoENadaMuda)
{
    // Preparation and expected reason are functions because they need r1, r2 and sequence numbers
    // that exist only once the loop has imported. The order is import, preparo, then motivo, which
    // may read what preparo changed.
    struct Caso {
        const char* nome;
        std::function<void()> preparo;
        qlonglong empresa;
        std::function<QString()> motivo;
    };
    const Caso casos[] = {
        { "expedido",
            [&] {
                // r2 carries only order 503, yet one dispatched romaneio is enough to refuse the
                // undo of the whole run.
                db().exec("UPDATE norax_ven.romaneio SET expedido = 1 WHERE sequencial_romaneio = :r",
                    { { "r", r2 } });
            },
            kEmpresaRoadnet, [&] { return QStringLiteral("Romaneio %1 já foi expedido.").arg(r2); } },
        { "pedido da rota movido para outro romaneio",
            [&] {
                db().exec(
                    "UPDATE norax_ven.pedido SET sequencial_romaneio = :r WHERE sequencial_pedido = 502",
                    { { "r", novoRomaneio(3) } });
            },
            kEmpresaRoadnet,
            [&] {
                // The number of the new romaneio comes from a sequence, so it is read back from
                // the order instead of being written into the text.
                return QStringLiteral("Pedido 502 desta rota está no romaneio %1, que não é desta rota.")
                    .arg(romaneioDoPedido(502));
            } },
        { "pedido de fora num romaneio da rota",
            [&] {
                // The reverse of the case above: the romaneio belongs to the run, but order 504
                // was added to it after the import.
                pedido(db(), { .numero = 504, .empresa = kEmpresaRoadnet });
                db().exec(
                    "UPDATE norax_ven.pedido SET sequencial_romaneio = :r WHERE sequencial_pedido = 504",
                    { { "r", r1 } });
            },
            kEmpresaRoadnet,
            [&] {
                return QStringLiteral("Romaneio %1 possui o pedido 504, que não foi incluído por esta rota.")
                    .arg(r1);
            } },
        { "outra empresa", [] {}, kEmpresaPathFind,
            [&] {
                // The highest id is the run just imported. Runs of earlier rounds stay in the
                // table, since the loop clears their romaneios and order links but not the runs
                // themselves.
                return QStringLiteral("A rota %1 é da empresa 5 e o usuário está trabalhando na empresa 3.")
                    .arg(
                        db().scalar("SELECT max(id_retorno_roteirizador) FROM norax_ven.retorno_roteirizador")
                            .toLongLong());
            } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Returns the orders to their state before the import. Orders still tied to a romaneio
        // would be reported as already linked, the import would make no run and importa() would
        // throw. They let go of their romaneios before those are deleted, and 504 goes last, when
        // nothing refers to it.
        db().exec("UPDATE norax_ven.pedido SET sequencial_romaneio = NULL");
        db().exec("DELETE FROM norax_ven.retorno_roteirizador_pedido");
        db().exec("DELETE FROM norax_ven.romaneio");
        db().exec("DELETE FROM norax_ven.pedido WHERE sequencial_pedido = 504");
        const qlonglong id = importa();
        c.preparo();
        // The text stored with the run has this heading line before the reasons, while the preview
        // carries the reasons alone; that is why the heading is added again when the preview is
        // compared.
        const QString motivo = QStringLiteral("A rota não pode ser desfeita:\n") + c.motivo();
        const QString antes = estadoDoBanco(db());

        const PreviaDesfazer previa = previaDesfazer(db(), id, c.empresa);
        EXPECT_TRUE(previa.recusada);
        EXPECT_EQ(QStringLiteral("A rota não pode ser desfeita:\n") + previa.motivos.join('\n'), motivo);
        EXPECT_TRUE(previa.efeitos.isEmpty());
        EXPECT_TRUE(textoPrevia(previa).join('\n').contains(previa.motivos.value(0)));
        // The preview must not leave the reason in the run. Only the real attempt below stores it.
        EXPECT_TRUE(db().scalar("SELECT inconsistencias FROM norax_ven.retorno_roteirizador WHERE "
                                "id_retorno_roteirizador = :id",
                            { { "id", id } })
                        .isNull());

        InteracaoRoteirizada ui;
        ui.enfileiraResposta(Resposta::Sim);
        // A refused undo still writes one thing that has to last, the reason in inconsistencias,
        // which is read back right after.
        EXPECT_EQ(desfazRetorno(db(), ui, id, c.empresa, 5), DesfechoDesfazer::NaoDesfeito);
        EXPECT_EQ(ui.textos(), QStringList({ perguntaDesfazer(), mensagemNaoDesfeita() }));
        EXPECT_EQ(db().scalar("SELECT inconsistencias FROM norax_ven.retorno_roteirizador WHERE "
                              "id_retorno_roteirizador = :id",
                          { { "id", id } })
                      .toString(),
            motivo);
        // With the stored reason cleared, the whole database must equal its state before the
        // attempt, which shows that the reason was the only change.
        db().exec("UPDATE norax_ven.retorno_roteirizador SET inconsistencias = NULL");
        EXPECT_EQ(estadoDoBanco(db()), antes);
    }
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
    // The layout decides here: the question is asked and answered with Sim, then the refusal
    // follows, with no preview shown and nothing written.
    EXPECT_EQ(desfazRetorno(db(), ui, id, 5, kLayoutRavex, passos), DesfechoDesfazer::RavexNaoPermitido);
    EXPECT_EQ(ui.textos(), QStringList({ perguntaDesfazer(), mensagemRavexNaoPermitido() }));
    EXPECT_EQ(previas, 0);
    EXPECT_EQ(estadoDoBanco(db()), antes);

    InteracaoRoteirizada nao;
    nao.enfileiraResposta(Resposta::Nao);
    // This call passes another layout than Ravex, so the result Cancelado can only come from the
    // answer. The steps are left out, as they are optional.
    EXPECT_EQ(desfazRetorno(db(), nao, id, 5, 5), DesfechoDesfazer::Cancelado);
    EXPECT_EQ(nao.textos(), QStringList({ perguntaDesfazer() }));
    EXPECT_EQ(estadoDoBanco(db()), antes);
}

TEST_F(RotasImportadas, FalhaDaChamadaEhIgnoradaEARotaFica)
{
    const qlonglong id = importa();
    // Under another name the procedure is no longer found, so the call fails in the server just as
    // it would in a database that lacks it.
    db().exec("ALTER FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados(numeric, numeric) RENAME TO "
              "desfazer_fora");
    InteracaoRoteirizada ui;
    ui.enfileiraResposta(Resposta::Sim);
    QString falha;
    // The user reads the same message as after a refusal; the technical cause goes only to this
    // callback, where it has to name the procedure.
    const PassosDesfazer passos { .falhaChamada = [&](const QString& f) { falha = f; } };
    EXPECT_EQ(desfazRetorno(db(), ui, id, 5, 5, passos), DesfechoDesfazer::NaoDesfeito);
    EXPECT_EQ(ui.textos(), QStringList({ perguntaDesfazer(), mensagemNaoDesfeita() }));
    EXPECT_TRUE(falha.contains("pkg_romaneio_desfazer_roteirizados")) << falha.toStdString();
    // PostgreSQL rejects further statements in a transaction after an error until it is rolled
    // back, so the failed call must not leave one open.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(existe("retorno_roteirizador", "id_retorno_roteirizador", id));
}

// A preview that cannot be computed says why, and the question still comes: the user
// decides, and the undo runs.
TEST_F(RotasImportadas, PreviaQueFalhaDizPorQueEAindaPergunta)
{
    const qlonglong id = importa();
    db().exec("ALTER FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados_efeitos(numeric, numeric, boolean)"
              " RENAME TO efeitos_fora");
    // the undo itself still reaches the (renamed) computation
    db().exec(
        "CREATE OR REPLACE FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados(p_id_retorno_roteirizador "
        "numeric, p_codigo_empresa numeric DEFAULT NULL) RETURNS boolean LANGUAGE sql AS "
        "'SELECT coalesce(bool_or(e.tipo = ''RETORNO''), false)"
        "   FROM norax_ven.efeitos_fora(p_id_retorno_roteirizador, p_codigo_empresa, false) e'");
    QList<PreviaDesfazer> previas;
    const PassosDesfazer passos { .mostraPrevia = [&](const PreviaDesfazer& p) { previas << p; } };
    InteracaoRoteirizada ui;
    ui.enfileiraResposta(Resposta::Sim);
    EXPECT_EQ(desfazRetorno(db(), ui, id, 5, 5, passos), DesfechoDesfazer::Desfeito);
    EXPECT_EQ(ui.textos(), QStringList({ perguntaDesfazer(), mensagemDesfeita() }));
    // The callback is called for a failed preview too, with falha filled in, so the screen has
    // something to show before the user answers.
    ASSERT_EQ(previas.size(), 1);
    EXPECT_TRUE(previas[0].falha.contains("pkg_romaneio_desfazer_roteirizados_efeitos"))
        << previas[0].falha.toStdString();
    const QStringList texto = textoPrevia(previas[0]);
    EXPECT_EQ(texto.value(0), "Não foi possível calcular o que será desfeito:");
    EXPECT_FALSE(db().inTransaction());
    EXPECT_FALSE(existe("retorno_roteirizador", "id_retorno_roteirizador", id));
}

// Every stamp is the person who logged in, also when the connection took on the
// application role: romaneio, orders and the toll item of a run, whatever its source
// (a PathFind file with a toll, a Roadnet file, Visilog's reply; Ravex's in test_monitoring).
TEST_F(RotasImportadas, CarimbosSaoDoLoginComPapelAtivo)
{
    cadastroPedagio(db(), kEmpresaPathFind);
    // In PostgreSQL SET ROLE changes current_user but leaves session_user, so the login can be
    // read here and still be compared after the switch.
    const QString login = db().scalar("SELECT session_user").toString();
    db().exec("SET ROLE norax_user");
    ASSERT_EQ(db().scalar("SELECT current_user").toString(), "norax_user");
    // If login and role had the same name, the checks on the stamps could not tell them apart.
    ASSERT_NE(login, "norax_user");
    Importacao importacao(db());
    const ExecucaoRetorno e = importacao.pathFind(arquivoFixo("pathfind_limpo.txt"), kEmpresaPathFind, 50);
    ASSERT_GT(e.resultado, 0) << e.mensagens.join('\n').toStdString();
    const ExecucaoRetorno roadnet = importacao.roadnet(arquivoFixo("roadnet_limpo.txt"));
    ASSERT_GT(roadnet.resultado, 0) << roadnet.mensagens.join('\n').toStdString();
    const retorno::ResultadoImportacao visilog = retorno::importaRetornoVisilog(db(),
        QStringLiteral("[{\"ROT_PLACA\":\"DEF-5678\",\"ROT_CODROTA\":\"R1\",\"ROT_LISTPED\":"
                       "[{\"PED_DOC\":303,\"PED_ROTA_SEQ\":1,\"PED_ROTA\":7}]}]"),
        { .empresa = kEmpresaPathFind });
    ASSERT_GT(visilog.resultado, 0);
    // One romaneio from PathFind, two from Roadnet and one from Visilog make 4. Orders 301 and
    // 302, then 501 to 503, then 303 make 6. The counts confirm that each source contributed
    // before the stamps are read.
    ASSERT_EQ(db().scalar("SELECT count(*) FROM norax_ven.romaneio").toInt(), 4);
    ASSERT_EQ(
        db().scalar("SELECT count(*) FROM norax_ven.pedido WHERE sequencial_romaneio IS NOT NULL").toInt(),
        6);
    // The distinct names are joined with commas, so a second name in one of the tables would turn
    // the text into a list and no longer equal the login.
    const Result r = db().exec(
        "SELECT (SELECT string_agg(DISTINCT usuario_visto, ',') FROM norax_ven.romaneio) AS romaneio,"
        "       (SELECT string_agg(DISTINCT usuario_inclusao_romaneio, ',') FROM norax_ven.pedido"
        "         WHERE sequencial_romaneio IS NOT NULL) AS pedido,"
        "       (SELECT string_agg(DISTINCT usuario_criacao, ',') FROM norax_fro.item_lancamento_despesa) AS "
        "item");
    EXPECT_EQ(r.value(0, "romaneio").toString(), login);
    EXPECT_EQ(r.value(0, "pedido").toString(), login);
    EXPECT_EQ(r.value(0, "item").toString(), login);
    EXPECT_EQ(UsuarioBanco(db()), login);
    // The role lasts for the session, so it is put back once the checks are done.
    db().exec("RESET ROLE");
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
    // Both kinds of slash separate folders, whatever the platform, and only the last part is kept.
    // Where that leaves nothing usable, as with an empty name, ".." or "pasta/", the name is built
    // from the run id, for example retorno_12 for run 12.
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
    // The "../sub/" of the stored name must not influence where the file lands.
    EXPECT_EQ(info.fileName(), "R.TXT");
    EXPECT_TRUE(info.absolutePath().startsWith(QDir(QDir::tempPath()).absolutePath()));
    EXPECT_EQ(
        (info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
            .toInt(),
        0);
    // The folder is checked as well as the file: execute permission on a directory is what lets
    // others reach the entries in it.
    const QFileInfo pasta(info.absolutePath());
    EXPECT_EQ(
        (pasta.permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup))
            .toInt(),
        0);
    EXPECT_EQ(gravaArquivoTemporario({ "R.TXT", "segundo" }, id), caminho);
    QFile lido(caminho);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), "segundo");
    // Hidden files are included and the filter matches part of a name, so a leftover working copy
    // such as "R.TXT.abc" would be counted and fail the test.
    EXPECT_EQ(QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden).filter("R.TXT").size(), 1);
    // The file lies on disk, outside the database, so the test removes it itself.
    QFile::remove(caminho);

    // Runs without a stored file (Visilog, Ravex) and runs that are gone have none.
    db().exec("UPDATE norax_ven.retorno_roteirizador SET arquivo = NULL");
    EXPECT_FALSE(leArquivoRetorno(db(), id).has_value());
    EXPECT_FALSE(leArquivoRetorno(db(), id + 1000).has_value());
}

} // namespace
} // namespace rot::test
