// The Ravex invoiced trip of a manifest against the simulator: every request body, the
// ids stored back, a repeated send skipping what is registered, a refusal that keeps the
// earlier ids, the stops before anything is sent, and the cancellation clearing them.
#include "console/CenarioPedidos.h"
#include "monitoring/CenarioMonitoramento.h"

#include <functional>
#include <QJsonDocument>
#include <utility>

using namespace rot;
using namespace rot::monitoring;
using namespace rot::test;

namespace
{

const QString kApi = QStringLiteral("/ravex/api");
// The trip's address carries VF-77, the id the simulator gives to a created trip in `SetUp`.
const QString kViagem = kApi + QStringLiteral("/viagens-faturadas/VF-77");

// The regional settings the numbers are written in, restored afterwards.
class LocaleFixado
{
public:
    // Both members are filled before the body sets the new value, so they hold the environment as
    // it was. The change affects the whole process, hence the restoring in the destructor.
    explicit LocaleFixado(const QByteArray& nome)
        : anterior_(qgetenv("ROT_LOCALE"))
        , tinha_(qEnvironmentVariableIsSet("ROT_LOCALE"))
    {
        qputenv("ROT_LOCALE", nome);
    }
    ~LocaleFixado()
    {
        // An empty variable and a missing one read the same through `qgetenv`, so the flag
        // decides: a variable that did not exist is removed again and not left behind empty.
        if (tinha_)
            qputenv("ROT_LOCALE", anterior_);
        else
            qunsetenv("ROT_LOCALE");
    }

private:
    QByteArray anterior_;
    bool tinha_;
};

// One request in the form the tests compare: `pedidosFeitos` fills it from the simulator's record,
// and the expected lists are written in the same shape.
struct Pedido_ {
    QByteArray metodo;
    QString caminho;
    QByteArray corpo; // the bytes sent; empty for a lookup
};

// Every body as the bytes Ravex receives: keys in the order the operation lists them, all
// numbers of a body with "." (each of these bodies has weights Ravex reads so).
const QByteArray kCorpoViagem
    = R"({"identificador":"500","estimativaInicio":"2026-03-10T13:45:00.000Z",)"
      R"("estimativaFim":"2026-03-11T13:45:00.000Z","temperaturaMinima":"0",)"
      R"("temperaturaMaxima":"0","produto":"","observacoes":"","tipo":"DIS",)"
      R"("pesoBrutoTotal":"42.845","pesoLiquidoTotal":"39.845","valor":"1314.56",)"
      R"("numeroOrdemCarregamento":"","kmEstimado":"48.2","quantidadeCaixas":"4",)"
      R"("possuiOrdemEspecial":false,"divisaoEmpresarial":"0","computarIndicador":true,)"
      R"("origemId":"0","destinoId":"0","tabelaFreteId":"0","motoristaId":"0",)"
      R"("embarcadorId":"88","unidadeId":"4101","cooperativaId":"TR-7",)"
      R"("transportadoraId":"TR-7","veiculoId":"VC-70","viagemPlanejadaId":"0",)"
      R"("projetoId":"0"})";

// Texts are given as they stand in JSON (quotes and backslashes escaped).
QByteArray corpoEntrega(const char* sequencia, const char* lat, const char* lon, const char* bruto,
    const char* liquido, const char* tipo, const char* cidade, const char* bairro, const char* ponto)
{
    // Numbers are passed as text and stand between quotes in the body; the cubic volume is a bare
    // 0 and the dates are null. The comparison is by bytes, so a changed key order or number
    // format makes it fail.
    return QByteArray(R"({"sequencia":")") + sequencia
        + R"(","quantidadeEstimadaNotasFiscais":"1","latitude":")" + lat + R"(","longitude":")" + lon
        + R"(","dataEstimadaInicioEntrega":null,"dataEstimadaFimEntrega":null,)" + R"("pesoBruto":")" + bruto
        + R"(","pesoLiquido":")" + liquido + R"(","cubagem":0,"tipoCliente":")" + tipo + R"(","cidade":")"
        + cidade + R"(","bairro":")" + bairro + R"(","pontoReferenciaId":")" + ponto
        + R"(","agendamentoDataHora":null})";
}

// `cte`: the freight document's keys and values, written where the operation lists them.
QByteArray corpoNota(const char* numero, const char* bruto, const char* liquido, const char* valor,
    const char* caixas, const char* itens, const char* pedido, const QByteArray& cte = {})
{
    // The text in `cte` goes in as it is between two keys, so it has to end with a comma. Left
    // empty, the body simply lacks the freight keys, which is the form expected for invoice 9002.
    return QByteArray(R"({"sequencia":"1","numero":")") + numero
        + R"(","serie":"1","tipoOperacao":"E","estimativaInicio":null,"estimativaFim":null,"pesoBruto":")"
        + bruto + R"(","pesoLiquido":")" + liquido + R"(","cubagem":0,"valor":")" + valor
        + R"(","quantidadeCaixas":")" + caixas
        + R"(","observacoes":null,"numeroOrdem":null,"ordemEspecial":false,)" + cte
        + R"("remetenteId":"88","quantidadeEstimadaItens":")" + itens
        + R"(","gerenteId":0,"supervisorId":0,"vendedorId":0,"numeroPedido":")" + pedido + R"("})";
}

QByteArray corpoItem(const char* sequencia, const char* referencia, const char* descricao,
    const char* unidade, const char* valorUnitario, const char* quantidade, const char* bruto,
    const char* liquido, const char* produto)
{
    // Weights and quantity are separate arguments because they are not the same thing: ten units
    // of product 1 weigh 27.5, while product 2 is sold by weight and has 12.345 in both places.
    return QByteArray(R"({"sequencia":")") + sequencia + R"(","referenciaItem":")" + referencia
        + R"(","descricaoItem":")" + descricao + R"(","unidade":")" + unidade + R"(","valorUnitario":")"
        + valorUnitario + R"(","quantidade":")" + quantidade + R"(","pesoBruto":")" + bruto
        + R"(","pesoLiquido":")" + liquido + R"(","prioridade":"0","validoAte":null,"dataFabricacao":null,)"
        + R"("produtoId":")" + produto + R"("})";
}

// The plain text as the database holds it, with quotes and one backslash. In the expected bodies
// the same text appears escaped, as \" and \\, which shows that the engine escapes what it reads.
const QString kTipoPadaria = QStringLiteral("Padaria \"São João\" \\ Confeitaria");
const QString kBairroPadaria = QStringLiteral("Coração Eucarístico");
const QString kMucarela = QStringLiteral("Muçarela Fatiada \"Especial\"");

} // namespace

// Builds manifest 500, ready to send, and manifest 501, already registered, as a witness that must
// not change. The default answers are those of a Ravex that knows nothing of the trip yet and
// accepts whatever is created.
class ViagemRavexTest : public MonitoramentoTest
{
protected:
    void SetUp() override
    {
        MonitoramentoTest::SetUp();
        // The engine finds its addresses through these rows, so a missing row stops the operation
        // that needs it; one test deletes the first of them for that purpose. The names after ":"
        // in a path are places to be filled with the ids of the trip, delivery and invoice.
        for (const auto& [nome, caminho] : QList<std::pair<const char*, const char*>> {
                 { "localizarViagemFaturadaIdentificador", "/viagens-faturadas/identificador/" },
                 { "enviarViagemFaturada", "/viagens-faturadas" },
                 { "localizarEntrega",
                     "/viagens-faturadas/:id_viagem_monitoramento/entregas/ponto-referencia/"
                     ":id_integracao_ravex_pedido" },
                 { "enviarEntregas", "/viagens-faturadas/:id_viagem_monitoramento/entregas" },
                 { "enviarNotasFiscais",
                     "/viagens-faturadas/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/"
                     "notas-fiscais" },
                 { "enviarItensNotasFiscais",
                     "/viagens-faturadas/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/"
                     "notas-fiscais/"
                     ":id_integracao_monitoramento_nota/itens" },
                 { "cancelarViagemFaturada", "/viagens-faturadas/:id_viagem_monitoramento/cancelar" } })
            insereRecurso(kApiRavex, QString::fromLatin1(nome), QString::fromLatin1(caminho));

        // Product 2 is measured in KG, so an item with quantity 12.345 and a weight of 1 per unit
        // has a weight of 12.345 too.
        insereProduto(db(), { .sequencial = 2, .unidadeMedida = "KG" });
        // The statements run in the order listed: the owner comes before the vehicle that refers
        // to it, and the vehicle before the manifest that uses it. Through this chain the trip's
        // body gets "TR-7" as carrier and "VC-70" as vehicle.
        for (const char* sql : {
                 "UPDATE NORAX_VEN.PARAMETROS SET ID_EMPRESA_RAVEX = '4101', ID_EMBARCADOR_RAVEX = '88'"
                 " WHERE CODIGO_EMPRESA = 1",
                 "UPDATE NORAX_VEN.PRODUTO SET PESO_BRUTO = 2.75, ID_INTEGRACAO_RAVEX = 'PD-1'"
                 " WHERE SEQUENCIAL_PRODUTO = 1",
                 "UPDATE NORAX_VEN.PRODUTO SET PESO_BRUTO = 1, ID_INTEGRACAO_RAVEX = 'PD-2'"
                 " WHERE SEQUENCIAL_PRODUTO = 2",
                 "INSERT INTO NORAX_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, DESCRICAO, CNPJ_CPF, "
                 "ID_INTEGRACAO_RAVEX)"
                 " VALUES (7, 'Transportes Ávila Ltda', '44.444.444/0001-44', 'TR-7')",
                 "INSERT INTO NORAX_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_EMPRESA, CODIGO_PROPRIETARIO,"
                 " NUMERO_PLACA, ID_INTEGRACAO_RAVEX) VALUES (70, 1, 7, 'ABC-1234', 'VC-70')",
                 "UPDATE NORAX_VEN.ROMANEIO SET CODIGO_VEICULO = 70, KM_FINAL = 48.2,"
                 " DATA_SAIDA = '2026-03-10 07:30' WHERE SEQUENCIAL_ROMANEIO = 500",
                 "INSERT INTO NORAX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, "
                 "ID_VIAGEM_MONITORAMENTO)"
                 " VALUES (501, 1, 'VF-OUTRA')",
                 "UPDATE NORAX_FIN.CLIENTE SET LATITUDE = '-23.55', LONGITUDE = '-46.63' WHERE "
                 "CODIGO_CLIENTE = 100",
             })
            db().exec(QString::fromUtf8(sql));
        // The text is bound as a parameter, so its quotes and backslash reach the table unchanged.
        db().exec("INSERT INTO NORAX_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) VALUES (2, :tipo)",
            { { "tipo", kTipoPadaria } });
        // Order 7002 has no delivery place of its own, so its delivery is described by these
        // customer fields: the type, the district and the coordinates -19.92 and -43.99.
        db().exec("UPDATE NORAX_FIN.CLIENTE SET SEQUENCIAL_TIPO_CLIENTE = 2, ID_INTEGRACAO_RAVEX = 'RX200',"
                  " BAIRRO = :bairro, LATITUDE = '-19.92', LONGITUDE = '-43.99' WHERE CODIGO_CLIENTE = 200",
            { { "bairro", kBairroPadaria } });

        // Orders 7001 (customer 100, at its delivery place 55) and 7002 (customer 200,
        // loaded last, delivered first) in manifest 500; 7003 in manifest 501, already at Ravex.
        insereLocalEntrega(db(),
            { .sequencial = 55,
                .cliente = 100,
                .bairro = "Jardim Guanabara",
                .cidade = "Campinas",
                .uf = "SP" });
        // These coordinates differ from the -23.55 and -46.63 stored on customer 100 above, so the
        // expected -22.89 and -47.06 show that the delivery place is preferred to the customer's
        // own address.
        db().exec("UPDATE NORAX_FIN.LOCAL_ENTREGA SET LATITUDE = '-22.89', LONGITUDE = '-47.06'"
                  " WHERE SEQUENCIAL_LOCAL_ENTREGA = 55");
        inserePedido(db(), { .sequencial = 7001, .cliente = 100, .localEntrega = 55 });
        inserePedido(db(), { .sequencial = 7002, .cliente = 200 });
        inserePedido(db(), { .sequencial = 7003, .cliente = 100 });
        // Gives order 7001 loading position 1 and order 7002 position 2. Deliveries go in the
        // reverse order, so 7002 is sent first as "sequencia" 1 and 7001 second.
        db().exec("UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 500, ORDEM_CARREGAMENTO = "
                  "SEQUENCIAL_PEDIDO - 7000"
                  " WHERE SEQUENCIAL_PEDIDO IN (7001, 7002)");
        db().exec(
            "UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 501, ID_ENTREGA_MONITORAMENTO = 'EN-OUTRA'"
            " WHERE SEQUENCIAL_PEDIDO = 7003");

        // Invoices: 9001 with a freight document, 9002 whose only one is cancelled, 9003
        // cancelled itself; 9100 of the other manifest.
        db().exec(
            "INSERT INTO NORAX_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO, SERIE, DATA_EMISSAO, "
            "SITUACAO,"
            " CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, VALOR_TOTAL, PESO_BRUTO, PESO_LIQUIDO,"
            " QUANTIDADE_VOLUMES, ID_INTEGRACAO_MONITORAMENTO) VALUES"
            " (901, 1, 9001, '1', '2026-03-09 14:40', 'A', 100, 7001, 500, 1234.56, 30.345, 27.5, 3, NULL),"
            " (902, 1, 9002, '1', '2026-03-09 14:41', 'A', 200, 7002, 500, 80.00, 12.5, 12.345, 1, NULL),"
            " (903, 1, 9003, '1', '2026-03-09 14:42', 'C', 100, 7001, 500, 999, 99, 99, 9, NULL),"
            " (910, 1, 9100, '1', '2026-03-09 14:43', 'A', 100, 7003, 501, 10, 1, 1, 1, 'NF-OUTRA')");
        db().exec(
            "INSERT INTO NORAX_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, SEQUENCIA, SEQUENCIAL_PRODUTO,"
            " DESCRICAO, UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, PESO_BRUTO,"
            " ID_INTEGRACAO_MONITORAMENTO) VALUES"
            // the weights stored on the items differ from what the rule gives (27.5, 12.345, 11)
            " (9011, 901, 1, 1, 'Produto 1', 'UN', 10, 4.5, 45, 30, NULL),"
            " (9012, 901, 2, 2, :mucarela, 'KG', 12.345, 10.25, 126.54, 12.5, NULL),"
            " (9021, 902, 1, 1, 'Produto 1', 'UN', 4, 20, 80, 11.5, NULL),"
            " (9101, 910, 1, 1, 'Produto 1', 'UN', 1, 10, 10, 2.75, 'IT-OUTRA')",
            { { "mucarela", kMucarela } });
        // Document 31 is active and 32 is cancelled. The links below tie 31 to invoice 9001 and 32
        // to 9002, so one invoice must go with freight data and the other without.
        db().exec("INSERT INTO NORAX_NFE.CONHECIMENTO (ID_CONHECIMENTO, CODIGO_EMPRESA, NUMERO, SERIE, "
                  "DATA_EMISSAO,"
                  " SITUACAO, CODIGO_CLIENTE, SEQUENCIAL_ROMANEIO, VALOR) VALUES"
                  " (31, 1, 3001, '1', '2026-03-09 15:05', 'A', 100, 500, 35.50),"
                  " (32, 1, 3002, '1', '2026-03-09 15:06', 'C', 200, 500, 12.00)");
        db().exec("INSERT INTO NORAX_NFE.CONHECIMENTO_NOTA_FISCAL (ID_CONHECIMENTO, ID_NOTA_FISCAL)"
                  " VALUES (31, 901), (32, 902)");

        responde("GET", "/viagens-faturadas/identificador/:id", 404,
            R"({"success":false,"message":"Viagem {{id}} não encontrada"})");
        // The trip's id is fixed because a test creates it once at most; deliveries, invoices and
        // items use "{{n}}", so each created record has an id of its own.
        responde("POST", "/viagens-faturadas", 200, R"({"success":true,"data":"VF-77"})");
        responde("GET", "/viagens-faturadas/:v/entregas/ponto-referencia/:p", 404,
            R"({"success":false,"message":"Entrega não encontrada"})");
        // The number follows the order of the requests: the delivery of order 7002 goes first and
        // becomes EN-1, and that of 7001 becomes EN-2.
        responde("POST", "/viagens-faturadas/:v/entregas", 200, R"({"success":true,"data":"EN-{{n}}"})");
        responde("POST", "/viagens-faturadas/:v/entregas/:e/notas-fiscais", 200,
            R"({"success":true,"data":"NF-{{n}}"})");
        // The count runs on across invoices, since one pattern serves them all: the two items of
        // invoice 9001 get IT-1 and IT-2, and the item of 9002 gets IT-3.
        responde("POST", "/viagens-faturadas/:v/entregas/:e/notas-fiscais/:nf/itens", 200,
            R"({"success":true,"data":"IT-{{n}}"})");
        responde("PUT", "/viagens-faturadas/:v/cancelar", 200, R"({"success":true,"data":true})");
    }

    // Calling this again for the same method and path replaces the answer, which is how a test
    // turns a success into a refusal. The path has to be written with the same placeholders, and
    // "{{n}}" goes on counting from where it was.
    void responde(const QByteArray& metodo, const QString& caminho, int status, const QByteArray& corpo)
    {
        simulador().defineRespostaMonitoramento("ravex", metodo, kApi + caminho, status, corpo);
    }

    // The engine for manifest 500 with the server's clock at 2026-03-10 13:45 UTC.
    MonitoramentoViagens& motorRavex()
    {
        auto& m = motor("X");
        // The clock has to stand still because the trip's body carries it: the estimated start is
        // this moment and the estimated end the same time a day later. With the real time the
        // comparison by bytes would fail.
        m.relogio = [] { return QDateTime(QDate(2026, 3, 10), QTime(13, 45), Qt::UTC); };
        return m;
    }

    // The requests after the token's, as (method, path, body).
    QList<Pedido_> pedidosFeitos()
    {
        // The login is left out because it is not part of the trip. A body of "{}" is taken as no
        // body, so the expected lists can leave lookups empty.
        QList<Pedido_> feitos;
        for (const auto& r : simulador().requisicoes("ravex"))
            if (r.caminho != kApi + QStringLiteral("/token"))
                feitos.append({ r.metodo, r.caminho, r.corpo == "{}" ? QByteArray() : r.corpo });
        return feitos;
    }

    void confere(const QList<Pedido_>& esperados)
    {
        const QList<Pedido_> feitos = pedidosFeitos();
        // The sizes are checked first, and a difference ends the comparison, because the loop
        // reads both lists by the same index. It ends only this helper; the rest of the test still
        // runs.
        ASSERT_EQ(feitos.size(), esperados.size());
        for (int i = 0; i < esperados.size(); ++i) {
            // Adds the position of the request to a failure message, since several requests share
            // method and path.
            SCOPED_TRACE(i);
            EXPECT_EQ(feitos[i].metodo, esperados[i].metodo);
            EXPECT_EQ(feitos[i].caminho, esperados[i].caminho);
            EXPECT_EQ(feitos[i].corpo, esperados[i].corpo);
        }
    }

    // A null column would come back as an empty string, so queries that expect "no id" turn null
    // into "-" themselves.
    QString id(const char* sql) { return db().scalar(QString::fromLatin1(sql)).toString(); }
    // Every Ravex id of manifests 500 and 501, their orders, invoices and items.
    QStringList ids()
    {
        // Each row becomes a text such as "R500=VF-77", or "N9003=-" when it has no id. There is
        // no filter by manifest, so an id written to a wrong row also shows. The "C" collation
        // sorts by bytes and keeps the order the same whatever the database's language.
        QStringList todos;
        const Result r = db().exec(
            "SELECT ID FROM (SELECT 'R' || SEQUENCIAL_ROMANEIO || '=' || COALESCE(ID_VIAGEM_MONITORAMENTO, "
            "'-') AS ID\n"
            "  FROM NORAX_VEN.ROMANEIO\n"
            "UNION ALL SELECT 'P' || SEQUENCIAL_PEDIDO || '=' || COALESCE(ID_ENTREGA_MONITORAMENTO, '-')\n"
            "  FROM NORAX_VEN.PEDIDO\n"
            "UNION ALL SELECT 'N' || NUMERO || '=' || COALESCE(ID_INTEGRACAO_MONITORAMENTO, '-')\n"
            "  FROM NORAX_NFE.NOTA_FISCAL\n"
            "UNION ALL SELECT 'I' || ID_ITEM_NOTA || '=' || COALESCE(ID_INTEGRACAO_MONITORAMENTO, '-')\n"
            "  FROM NORAX_NFE.ITEM_NOTA) U ORDER BY ID COLLATE \"C\"");
        for (int i = 0; i < r.rowCount(); ++i)
            todos << r.value(i, 0).toString();
        return todos;
    }

    // The eleven requests of a complete first send, used both by the plain send and by the test
    // with two sessions.
    static QList<Pedido_> envioCompleto()
    {
        const QString entregas = kViagem + QStringLiteral("/entregas");
        // The date stored for the freight document is local time and the body carries UTC, so the
        // expected text is worked out rather than written down. On a machine three hours behind
        // UTC, 15:05 becomes "18:05:00.000Z"; elsewhere the comparison still holds.
        const QString cte = QDateTime(QDate(2026, 3, 9), QTime(15, 5))
                                .toUTC()
                                .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
        // The freight keys end with a comma as `corpoNota` needs. The value 35.50 is written
        // "35.5", without the final zero.
        const QByteArray nota1 = corpoNota("9001", "30.345", "27.5", "1234.56", "3", "2", "7001",
            R"("numeroCte":"3001","dataEmissaoCte":")" + cte.toUtf8() + R"(","valorCte":"35.5",)");
        // The trip comes first because the later addresses contain its id, then both deliveries,
        // then each invoice followed by its items. The trip's totals add up the active invoices:
        // gross 30.345 + 12.5 = 42.845, net 27.5 + 12.345 = 39.845, value 1234.56 + 80 = 1314.56,
        // boxes 3 + 1 = 4. The cancelled invoice 9003 counts in none of them.
        return {
            { "GET", kApi + QStringLiteral("/viagens-faturadas/identificador/500"), {} },
            { "POST", kApi + QStringLiteral("/viagens-faturadas"), kCorpoViagem },
            { "GET", entregas + QStringLiteral("/ponto-referencia/RX200"), {} },
            { "POST", entregas,
                corpoEntrega("1", "-19.92", "-43.99", "12.5", "12.345",
                    R"(Padaria \"São João\" \\ Confeitaria)", "Belo Horizonte/MG", "Coração Eucarístico",
                    "RX200") },
            { "GET", entregas + QStringLiteral("/ponto-referencia/RX100"), {} },
            { "POST", entregas,
                corpoEntrega("2", "-22.89", "-47.06", "30.345", "27.5", "Supermercado", "Campinas/SP",
                    "Jardim Guanabara", "RX100") },
            { "POST", entregas + QStringLiteral("/EN-2/notas-fiscais"), nota1 },
            { "POST", entregas + QStringLiteral("/EN-2/notas-fiscais/NF-1/itens"),
                corpoItem("1", "P1", "Produto 1", "UN", "4.5", "10", "27.5", "27.5", "PD-1") },
            { "POST", entregas + QStringLiteral("/EN-2/notas-fiscais/NF-1/itens"),
                corpoItem("2", "P2", R"(Muçarela Fatiada \"Especial\")", "KG", "10.25", "12.345", "12.345",
                    "12.345", "PD-2") },
            { "POST", entregas + QStringLiteral("/EN-1/notas-fiscais"),
                corpoNota("9002", "12.5", "12.345", "80", "1", "1", "7002") },
            { "POST", entregas + QStringLiteral("/EN-1/notas-fiscais/NF-2/itens"),
                corpoItem("1", "P1", "Produto 1", "UN", "20", "4", "11", "11", "PD-1") },
        };
    }

    // The state after a complete first send, in the order `ids` sorts it. The entries ending in
    // "OUTRA" belong to manifest 501 and have to stay, and the cancelled invoice 9003 never gets
    // an id.
    static inline const QStringList kIdsEnviados { "I9011=IT-1", "I9012=IT-2", "I9021=IT-3", "I9101=IT-OUTRA",
        "N9001=NF-1", "N9002=NF-2", "N9003=-", "N9100=NF-OUTRA", "P7001=EN-2", "P7002=EN-1", "P7003=EN-OUTRA",
        "R500=VF-77", "R501=VF-OUTRA" };

    // As a member it takes effect before `SetUp` and lasts until the fixture is destroyed.
    // Brazilian settings write decimals with a comma, so the points expected in the bodies must
    // come from the engine and not from the machine's settings.
    LocaleFixado locale_ { "pt_BR" };
};

// The whole trip in one send: each body byte for byte as Ravex is to receive it (keys in
// the operation's order, one decimal separator per body; an invoice whose freight document
// was cancelled goes without one; accents, quotes and a backslash intact), each id stored
// on its own row and nothing of the other manifest touched.
TEST_F(ViagemRavexTest, SendsTripDeliveriesInvoicesAndItems)
{
    auto& m = motorRavex();
    EXPECT_TRUE(m.btn_EnviaClick()) << saida.texto().toStdString();
    confere(envioCompleto());
    EXPECT_EQ(ids(), kIdsEnviados);

    EXPECT_EQ(linhas(saida, CorLog::Vermelho), QStringList {});
    // Not finding the trip or a delivery is the normal start of a first send. The 404 answers give
    // highlighted lines, and the list of red ones stays empty.
    EXPECT_EQ(linhas(saida, CorLog::Destaque),
        (QStringList {
            "Viagem Faturada não encontrada", "Entrega não encontrada", "Entrega não encontrada" }));
    EXPECT_EQ(linhas(saida, CorLog::Verde).first(), QStringLiteral("Viagem Faturada enviada com sucesso"));
    EXPECT_EQ(linhas(saida, CorLog::Verde).last(), QStringLiteral("Notas Fiscal Concluída"));
    EXPECT_TRUE(
        saida.texto().contains(QStringLiteral("Entrega do pedido: 7002\nEntrega enviada com sucesso")));
    EXPECT_TRUE(saida.texto().contains(QStringLiteral("Nota Fiscal Documento: 9001 Série: 1\n")));
    EXPECT_TRUE(m.vViagemFaturada);

    const Result log = linhasLog();
    // Row 0 is the login, row 1 the trip's lookup and row 2 its creation; the checks below rely on
    // this order.
    ASSERT_EQ(log.rowCount(), 12); // the token and the eleven exchanges
    EXPECT_EQ(log.value(2, "IDENTIFICADOR").toString(),
        QStringLiteral("Envio de Viagem Faturada Concluído INCLUSÃO"));
    EXPECT_EQ(log.value(2, "CHAVE").toString(), QStringLiteral("500"));
    // A lookup answered 404 is logged as pending although the send as a whole succeeded.
    EXPECT_EQ(log.value(1, "SITUACAO").toString(), QStringLiteral("Integração Pendente (Cliente)"));
    EXPECT_EQ(
        log.value(1, "IDENTIFICADOR").toString(), QStringLiteral("Consulta de Viagem Faturada CONSULTA"));
}

// A second send registers only what is missing: the trip and deliveries found at Ravex
// and stored are not sent again, nor the invoices; the one item without an id is, at the
// address of its invoice's stored ids.
TEST_F(ViagemRavexTest, RepeatedSendSkipsWhatIsRegistered)
{
    // The first send is only the preparation, so a failure there ends the test: the comparisons
    // after it would mean nothing.
    ASSERT_TRUE(motorRavex().btn_EnviaClick()) << saida.texto().toStdString();
    // Leaves invoice 9001 registered with one of its two items missing, as if the earlier send had
    // stopped between them.
    db().exec("UPDATE NORAX_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = NULL WHERE ID_ITEM_NOTA = 9012");
    responde("GET", "/viagens-faturadas/identificador/:id", 200, R"({"success":true,"data":{"id":"VF-77"}})");
    // The delivery is found, but the answer carries no id. The ids already stored have to survive
    // that, and the comparison further down expects EN-1 and EN-2 still in place.
    responde(
        "GET", "/viagens-faturadas/:v/entregas/ponto-referencia/:p", 200, R"({"success":true,"data":{}})");
    // Only the record of requests is cleared; the simulator's count goes on, which is why the item
    // sent now becomes IT-4.
    simulador().limpaRequisicoes("ravex");
    saida = {};

    auto& m = motorRavex();
    EXPECT_TRUE(m.btn_EnviaClick()) << saida.texto().toStdString();
    const QString entregas = kViagem + QStringLiteral("/entregas");
    confere({
        { "GET", kApi + QStringLiteral("/viagens-faturadas/identificador/500"), {} },
        { "GET", entregas + QStringLiteral("/ponto-referencia/RX200"), {} },
        { "GET", entregas + QStringLiteral("/ponto-referencia/RX100"), {} },
        { "POST", entregas + QStringLiteral("/EN-2/notas-fiscais/NF-1/itens"),
            corpoItem("2", "P2", R"(Muçarela Fatiada \"Especial\")", "KG", "10.25", "12.345", "12.345",
                "12.345", "PD-2") },
    });
    QStringList esperados = kIdsEnviados;
    // Position 1 of the sorted list is item 9012, the only row whose id changes: IT-2 was removed
    // above and the fourth item request gives IT-4.
    esperados.replace(1, QStringLiteral("I9012=IT-4"));
    EXPECT_EQ(ids(), esperados);
    EXPECT_EQ(linhas(saida, CorLog::Destaque),
        (QStringList { "Viagem já está integrado com Ravex",
            "Entrega do pedido: 7002 já está integrado com Ravex",
            "Entrega do pedido: 7001 já está integrado com Ravex",
            "Nota Fiscal Documento: 9001 Série: 1 já está integrado com Ravex",
            "Item Nota Fiscal: 9011 já está integrado com Ravex",
            "Nota Fiscal Documento: 9002 Série: 1 já está integrado com Ravex",
            "Item Nota Fiscal: 9021 já está integrado com Ravex" }));
    EXPECT_TRUE(saida.texto().contains(
        QStringLiteral("Verificando Itens Pendentes de Nota Fiscal Integrada\n"
                       "Item Nota Fiscal: 9011 já está integrado com Ravex\nItem Nota Fiscal: 9012\n"
                       "Itens da Nota Fiscal enviado com sucesso...")));
    EXPECT_EQ(linhas(saida, CorLog::Verde).last(), QStringLiteral("Notas Fiscal Concluída"));
}

// Ravex refuses the first invoice: a red line with its answer, the failure row, the trip's
// and deliveries' ids kept; once Ravex accepts, the next send goes on from the invoices.
TEST_F(ViagemRavexTest, RefusalKeepsEarlierIdsAndTheNextSendResumes)
{
    // A refusal in the service's own form, with an accent in the message to see it pass unharmed
    // into the red line.
    const QByteArray recusa = R"({"success":false,"message":"Nota fiscal já cadastrada"})";
    responde("POST", "/viagens-faturadas/:v/entregas/:e/notas-fiscais", 400, recusa);
    EXPECT_FALSE(motorRavex().btn_EnviaClick());

    // The answer is shown as JSON written out again, compact and with sorted keys, so "message"
    // comes before "success". The expected text is built the same way, not copied from the body
    // sent.
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { QStringLiteral("Atenção! Falha no Envio de Nota Fiscal - ")
            + QString::fromUtf8(QJsonDocument::fromJson(recusa).toJson(QJsonDocument::Compact)) });
    // Each id is stored when its answer arrives and not at the end, so the trip and both
    // deliveries keep theirs although the invoice failed.
    EXPECT_EQ(ids(),
        (QStringList { "I9011=-", "I9012=-", "I9021=-", "I9101=IT-OUTRA", "N9001=-", "N9002=-", "N9003=-",
            "N9100=NF-OUTRA", "P7001=EN-2", "P7002=EN-1", "P7003=EN-OUTRA", "R500=VF-77", "R501=VF-OUTRA" }));
    const Result log = linhasLog();
    const int ultima = log.rowCount() - 1;
    EXPECT_EQ(log.value(ultima, "RECURSO").toString(), QStringLiteral("ENVIARNOTASFISCAIS"));
    EXPECT_EQ(log.value(ultima, "IDENTIFICADOR").toString(),
        QStringLiteral("Envio de Nota Fiscal Pendente INCLUSÃO"));
    EXPECT_EQ(log.value(ultima, "SITUACAO").toString(), QStringLiteral("Integração Pendente (Cliente)"));
    // The row is marked to be resolved later and keeps the refused body, here that of invoice
    // 9001, the first one sent.
    EXPECT_EQ(log.value(ultima, "RESOLVE_INTEGRACAO").toInt(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(log.value(ultima, "JSON_ENVIO").toByteArray()).object().value("numero"),
        QStringLiteral("9001"));

    responde("POST", "/viagens-faturadas/:v/entregas/:e/notas-fiscais", 200,
        R"({"success":true,"data":"NF-{{n}}"})");
    // The delivery lookup still answers 404 from `SetUp`. The posts expected below contain no
    // delivery all the same: the ids stored by the first send keep them from being created twice.
    responde("GET", "/viagens-faturadas/identificador/:id", 200, R"({"success":true,"data":{"id":"VF-77"}})");
    simulador().limpaRequisicoes("ravex");
    EXPECT_TRUE(motorRavex().btn_EnviaClick());
    QStringList posts;
    for (const auto& p : pedidosFeitos())
        if (p.metodo == "POST")
            posts << p.caminho.mid(kViagem.size());
    // The accepted invoices are NF-2 and NF-3 because the refused request was number 1: replacing
    // an answer does not restart its count.
    EXPECT_EQ(posts,
        (QStringList { "/entregas/EN-2/notas-fiscais", "/entregas/EN-2/notas-fiscais/NF-2/itens",
            "/entregas/EN-2/notas-fiscais/NF-2/itens", "/entregas/EN-1/notas-fiscais",
            "/entregas/EN-1/notas-fiscais/NF-3/itens" }));
}

// A lookup answered with anything but a 2xx or a 404 does not say whether the trip or the
// delivery exists: the send fails there, naming the status, and creates nothing again.
TEST_F(ViagemRavexTest, UndecidedLookupsFailTheSendAndCreateNothing)
{
    // The red line depends on the answer. A body that is a JSON object is shown itself; otherwise
    // the status is named with its meaning, followed by the text received if there was one.
    const struct {
        const char* nome;
        const char* caminho;
        int status;
        QByteArray corpo;
        QString vermelha;
        QStringList posts; // the creations that went out before the failure
    } casos[] = {
        { "trip lookup refused", "/viagens-faturadas/identificador/:id", 401, "",
            QStringLiteral(
                "Atenção! Falha na Consulta de Viagem Faturada - O serviço respondeu HTTP 401 (não "
                "autorizado) e a resposta não é um objeto JSON"),
            {} },
        { "trip lookup with a server error", "/viagens-faturadas/identificador/:id", 500,
            "Internal Server Error",
            QStringLiteral(
                "Atenção! Falha na Consulta de Viagem Faturada - O serviço respondeu HTTP 500 (erro "
                "interno do servidor) e a resposta não é um objeto JSON: Internal Server Error"),
            {} },
        { "delivery lookup unavailable", "/viagens-faturadas/:v/entregas/ponto-referencia/:p", 503,
            R"({"success":false,"message":"Manutenção"})",
            QStringLiteral(
                "Atenção! Falha na Consulta de Entrega - {\"message\":\"Manutenção\",\"success\":false}"),
            { "/viagens-faturadas" } },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the lookup named by the case is replaced. In the third case the trip's lookup still
        // gives 404, so the trip is created and the delivery's lookup then fails.
        responde("GET", c.caminho, c.status, c.corpo);
        simulador().limpaRequisicoes("ravex");
        saida = {};
        EXPECT_FALSE(motorRavex().btn_EnviaClick());
        EXPECT_EQ(linhas(saida, CorLog::Vermelho), QStringList { c.vermelha });
        QStringList posts;
        for (const auto& p : pedidosFeitos())
            if (p.metodo == "POST")
                posts << p.caminho.mid(kApi.size());
        EXPECT_EQ(posts, c.posts);
        const Result log = linhasLog();
        // The failed lookup is the last row and is marked for resolving, like a refused creation.
        EXPECT_EQ(log.value(log.rowCount() - 1, "RESOLVE_INTEGRACAO").toInt(), 1);
        // Back to the scenario's answers, and to a trip Ravex does not have yet.
        responde("GET", "/viagens-faturadas/identificador/:id", 404,
            R"({"success":false,"message":"Viagem {{id}} não encontrada"})");
        responde("GET", "/viagens-faturadas/:v/entregas/ponto-referencia/:p", 404,
            R"({"success":false,"message":"Entrega não encontrada"})");
        // The third case has created and stored the trip. Without clearing its id, a case added
        // after it would start from a registered trip.
        db().exec(
            "UPDATE NORAX_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = NULL WHERE SEQUENCIAL_ROMANEIO = 500");
    }
}

// Nothing is sent when the trip cannot be: a lookup without its resource stops the send
// without an abort; a cancelled manifest (or one with a returned invoice) is refused.
TEST_F(ViagemRavexTest, StopsBeforeSendingAnything)
{
    struct Caso {
        const char* nome;
        const char* sql;
        bool concluido; // the button ended without an error
        QString vermelha;
    };
    // The last case marks invoice 903 as returned, which was cancelled until then. The two
    // invoices to be sent are still active, so one returned invoice refuses the whole manifest.
    const QList<Caso> casos = {
        { "sem recurso de consulta",
            "DELETE FROM NORAX_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = "
            "'localizarViagemFaturadaIdentificador'",
            true,
            QStringLiteral(
                "Atenção, recurso localizarViagemFaturadaIdentificador não parametrizado na API 1, "
                "verifique no console de Integração.") },
        { "romaneio cancelado", "UPDATE NORAX_VEN.ROMANEIO SET CANCELADO = 1 WHERE SEQUENCIAL_ROMANEIO = 500",
            false,
            QStringLiteral(
                "Atenção! Romaneio 500 não encontrado, cancelado, de transbordo ou com nota fiscal "
                "devolvida: viagem não enviada") },
        { "nota devolvida", "UPDATE NORAX_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 903",
            false,
            QStringLiteral(
                "Atenção! Romaneio 500 não encontrado, cancelado, de transbordo ou com nota fiscal "
                "devolvida: viagem não enviada") },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The case's change is made inside a transaction that is never committed, so it ends with
        // the round and the next case starts from the full scenario. The engine works on the same
        // connection and therefore sees the change.
        const Transaction t(db());
        db().exec(QString::fromLatin1(c.sql));
        saida = {};
        simulador().limpaRequisicoes("ravex");
        auto& m = motorRavex();
        EXPECT_EQ(m.btn_EnviaClick(), c.concluido);
        // A missing lookup resource stops through vErro without an abort; a refused manifest
        // aborts (the button's error path) without it.
        EXPECT_EQ(m.vErro, c.concluido);
        EXPECT_EQ(linhas(saida, CorLog::Vermelho), QStringList { c.vermelha });
        // Logins do not count here, because `pedidosFeitos` leaves them out; what matters is that
        // no trip, delivery or invoice request went out.
        EXPECT_EQ(pedidosFeitos().size(), 0);
        EXPECT_EQ(id("SELECT COALESCE(ID_VIAGEM_MONITORAMENTO, '-') FROM NORAX_VEN.ROMANEIO"
                     " WHERE SEQUENCIAL_ROMANEIO = 500"),
            QStringLiteral("-"));
    }
}

// Cancelling clears the ids of the manifest, its orders, invoices and items (the other
// manifest's stay) after Ravex accepted the reason as a number; a second cancel has
// nothing to send.
TEST_F(ViagemRavexTest, CancelClearsEveryIdOfTheManifest)
{
    ASSERT_TRUE(motorRavex().btn_EnviaClick()) << saida.texto().toStdString();
    simulador().limpaRequisicoes("ravex");
    saida = {};
    // The user has to confirm the cancellation, so the answer is queued before the button is
    // pressed.
    interacao.enfileiraResposta(Resposta::Sim);
    auto& m = motorRavex();
    EXPECT_TRUE(m.btnCancelaClick());

    const auto feitos = simulador().requisicoes("ravex");
    // Ends the test if nothing was sent, since `last()` on an empty list is not allowed.
    ASSERT_FALSE(feitos.isEmpty());
    EXPECT_EQ(feitos.last().metodo, "PUT");
    EXPECT_EQ(feitos.last().caminho, kViagem + QStringLiteral("/cancelar"));
    // The reason goes as a bare number, without the quotes that numbers have in the bodies of the
    // send.
    EXPECT_EQ(feitos.last().corpo, R"({"motivoId":20020})");
    // The ids go from all four levels, otherwise the next send would take the orders and invoices
    // for registered under a trip that no longer exists.
    EXPECT_EQ(ids(),
        (QStringList { "I9011=-", "I9012=-", "I9021=-", "I9101=IT-OUTRA", "N9001=-", "N9002=-", "N9003=-",
            "N9100=NF-OUTRA", "P7001=-", "P7002=-", "P7003=EN-OUTRA", "R500=-", "R501=VF-OUTRA" }));
    EXPECT_EQ(linhas(saida, CorLog::Verde).last(), QStringLiteral("Viagem Faturada cancelada com sucesso"));
    EXPECT_EQ(linhasLog().value(linhasLog().rowCount() - 1, "IDENTIFICADOR").toString(),
        QStringLiteral("Cancelamento de Viagem Faturada Concluído EXCLUSÃO"));

    // The second cancellation runs on the same engine and has to notice that the stored id is
    // gone. It ends as a success with a highlighted line, because there is nothing left to undo.
    simulador().limpaRequisicoes("ravex");
    saida = {};
    interacao.enfileiraResposta(Resposta::Sim);
    EXPECT_TRUE(m.btnCancelaClick());
    EXPECT_EQ(pedidosFeitos().size(), 0);
    EXPECT_EQ(
        linhas(saida, CorLog::Destaque), QStringList { "Viagem Faturada não está integrada com Ravex" });
}

// A refused cancellation keeps every id.
TEST_F(ViagemRavexTest, RefusedCancelKeepsTheIds)
{
    ASSERT_TRUE(motorRavex().btn_EnviaClick()) << saida.texto().toStdString();
    // The status is 200 but the body says "success": false. The body decides: taken by its status
    // alone, the answer would clear ids that Ravex still uses.
    responde(
        "PUT", "/viagens-faturadas/:v/cancelar", 200, R"({"success":false,"message":"Viagem em trânsito"})");
    saida = {};
    interacao.enfileiraResposta(Resposta::Sim);
    EXPECT_FALSE(motorRavex().btnCancelaClick());
    EXPECT_EQ(ids(), kIdsEnviados);
    EXPECT_EQ(linhas(saida, CorLog::Vermelho),
        QStringList { QStringLiteral(
            R"(Atenção! Falha no Cancelamento da Viagem Faturada - {"message":"Viagem em trânsito","success":false})") });
}

// A manifest without orders, or without an active invoice, is no trip to register: refused
// with a red line before any request, nothing stored, nothing logged.
TEST_F(ViagemRavexTest, ManifestWithoutOrdersOrInvoicesIsRefusedBeforeAnyRequest)
{
    // These cases run without a transaction, so each brings the statement that undoes its change.
    // For the invoices the undo names 901 and 902 only, which leaves 903 cancelled as it was.
    const struct {
        const char* nome;
        const char* sql;
        const char* desfaz;
    } casos[] = {
        { "sem pedidos",
            "UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_ROMANEIO = 500",
            "UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 500 WHERE SEQUENCIAL_PEDIDO IN (7001, 7002)" },
        { "sem notas", "UPDATE NORAX_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO = 500",
            "UPDATE NORAX_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL IN (901, 902)" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db().exec(QString::fromLatin1(c.sql));
        // Both are taken after the case's own change, so a later difference can only come from the
        // send.
        const QStringList antes = ids();
        const int registros = linhasLog().rowCount();
        simulador().limpaRequisicoes("ravex");
        saida = {};
        auto& m = motorRavex();
        m.btn_EnviaClick();
        EXPECT_TRUE(m.vErro);
        // The whole record is examined, logins included: the manifest is refused before the engine
        // even asks for a token.
        EXPECT_TRUE(simulador().requisicoes("ravex").isEmpty());
        EXPECT_EQ(linhas(saida, CorLog::Vermelho),
            QStringList { "Atenção! Romaneio 500 sem pedidos ou notas fiscais: viagem não enviada" });
        EXPECT_EQ(ids(), antes);
        EXPECT_EQ(linhasLog().rowCount(), registros);
        db().exec(QString::fromLatin1(c.desfaz));
    }
}

// A trip and deliveries Ravex already has though no id is stored here (a send whose answer
// was lost): their ids are stored from the lookups and nothing is registered twice; the
// invoices go to the stored ids.
TEST_F(ViagemRavexTest, FoundAtRavexButNotStoredHereIsStoredNotSentAgain)
{
    // The id differs from the VF-77 a creation would give, so the later addresses show which one
    // the engine uses.
    responde("GET", "/viagens-faturadas/identificador/:id", 200, R"({"success":true,"data":{"id":"VF-55"}})");
    // One pattern answers for both customers, so both deliveries get the same id, EN-9, and the
    // invoices of both orders go to one address.
    responde("GET", "/viagens-faturadas/:v/entregas/ponto-referencia/:p", 200,
        R"({"success":true,"data":{"id":"EN-9"}})");
    auto& m = motorRavex();
    EXPECT_TRUE(m.btn_EnviaClick()) << saida.texto().toStdString();
    QStringList feitos;
    for (const Pedido_& p : pedidosFeitos())
        feitos << QString::fromLatin1(p.metodo) + u' ' + p.caminho.mid(kApi.size());
    // There is no post for the trip or for a delivery. The delivery lookups already contain VF-55,
    // so the id found is in use within the same send.
    EXPECT_EQ(feitos,
        (QStringList { "GET /viagens-faturadas/identificador/500",
            "GET /viagens-faturadas/VF-55/entregas/ponto-referencia/RX200",
            "GET /viagens-faturadas/VF-55/entregas/ponto-referencia/RX100",
            "POST /viagens-faturadas/VF-55/entregas/EN-9/notas-fiscais",
            "POST /viagens-faturadas/VF-55/entregas/EN-9/notas-fiscais/NF-1/itens",
            "POST /viagens-faturadas/VF-55/entregas/EN-9/notas-fiscais/NF-1/itens",
            "POST /viagens-faturadas/VF-55/entregas/EN-9/notas-fiscais",
            "POST /viagens-faturadas/VF-55/entregas/EN-9/notas-fiscais/NF-2/itens" }));
    EXPECT_EQ(id("SELECT ID_VIAGEM_MONITORAMENTO FROM NORAX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 500"),
        QStringLiteral("VF-55"));
    // Joins the ids of both orders in one text; the expected value has two entries, so an order
    // left without its id would show.
    EXPECT_EQ(id("SELECT string_agg(ID_ENTREGA_MONITORAMENTO, ',' ORDER BY SEQUENCIAL_PEDIDO)"
                 " FROM NORAX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 500"),
        QStringLiteral("EN-9,EN-9"));
    EXPECT_EQ(linhas(saida, CorLog::Vermelho), QStringList {});
}

// An interaction that, the first time the engine lets pending events run (its send under
// way), runs something else: another session's send at that moment.
class InteracaoComIntervalo : public InteracaoRoteirizada
{
public:
    // Takes what is to run in the gap. It is called inside `processaEventos`, in the middle of the
    // engine's own work, so whatever it refers to has to live until the send is over.
    explicit InteracaoComIntervalo(std::function<void()> intervalo)
        : intervalo_(std::move(intervalo))
    {
    }
    void processaEventos() override
    {
        InteracaoRoteirizada::processaEventos();
        // The function is taken out before it is called, so it runs once: later calls, or one made
        // while it is running, find nothing left.
        if (auto f = std::exchange(intervalo_, nullptr))
            f();
    }

private:
    std::function<void()> intervalo_;
};

// Two sessions send one manifest at once: the one that comes second, on its own
// connection, is refused before any request while the first is sending; the first sends
// the trip once, whole; and the manifest is free again when it ends.
TEST_F(ViagemRavexTest, TwoSessionsNeverSendTheSameManifestAtOnce)
{
    defineLayout("X");
    // PostgreSQL counts an advisory lock per connection, and the same connection may take it
    // twice. The second session therefore needs its own, or it would not be refused; the last
    // check uses it again to see that the lock is free.
    auto outraConexao = testDatabase().connect();
    SaidaGravada saidaOutra;
    InteracaoRoteirizada interacaoOutra;
    bool outraComErro = false;
    // Stays at -1 unless the other session has run, so a send that never took place cannot pass
    // for one that made no requests.
    int pedidosDuranteOutra = -1;
    // Runs inside the first session's send. The variables captured by reference are declared
    // before it and outlive that send.
    InteracaoComIntervalo interacaoPrimeira([&] {
        // The first session may have sent requests already, so only the difference is counted as
        // the other session's.
        const int antes = simulador().requisicoes("ravex").size();
        MonitoramentoViagens outra(*outraConexao, saidaOutra, interacaoOutra,
            { QStringLiteral("integracao@distribuidora.com.br"), kSenhaContaRavex, kAplicacaoTrafegus });
        outra.vCodigoEmpresa = 1;
        outra.vSequencialRomaneio = kRomaneio;
        outra.vForm = QStringLiteral("Faturamento");
        outra.FormShow();
        outra.btn_EnviaClick();
        outraComErro = outra.vErro;
        pedidosDuranteOutra = simulador().requisicoes("ravex").size() - antes;
    });
    // Built by hand and not through `motorRavex`, because it needs the interaction with the gap;
    // family, fields and fixed clock are set here so that `envioCompleto` applies to it as well.
    MonitoramentoViagens primeira(db(), saida, interacaoPrimeira,
        { QStringLiteral("integracao@distribuidora.com.br"), kSenhaContaRavex, kAplicacaoTrafegus });
    primeira.vCodigoEmpresa = 1;
    primeira.vSequencialRomaneio = kRomaneio;
    primeira.vForm = QStringLiteral("Faturamento");
    primeira.relogio = [] { return QDateTime(QDate(2026, 3, 10), QTime(13, 45), Qt::UTC); };
    primeira.FormShow();

    EXPECT_TRUE(primeira.btn_EnviaClick()) << saida.texto().toStdString();
    // Without this check the test could pass with one session alone, having shown nothing about
    // two.
    ASSERT_GE(interacaoPrimeira.eventosProcessados(), 1) << "the other session never ran";
    // The other session: refused, nothing asked of the service, the first one's ids untouched.
    EXPECT_TRUE(outraComErro);
    EXPECT_EQ(pedidosDuranteOutra, 0);
    EXPECT_EQ(linhas(saidaOutra, CorLog::Vermelho),
        QStringList {
            QStringLiteral("Atenção! Romaneio 500 está sendo enviado em outra sessão: viagem não enviada") });
    // The first session: the whole trip, each request once.
    confere(envioCompleto());
    // The ids are those of a single send, which would not be so if the other session had created
    // anything: its requests would have used up numbers.
    EXPECT_EQ(ids(), kIdsEnviados);
    EXPECT_EQ(linhas(saida, CorLog::Vermelho), QStringList {});
    // Given back at the end of the send.
    EXPECT_TRUE(outraConexao->scalar("SELECT pg_try_advisory_lock(hashtext('monitoramento.romaneio'), 500)")
                    .toBool());
}
