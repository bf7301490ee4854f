// A PathFind return over the stand-in database, in both stop layouts: header refusals,
// routes, polylines, coordinates and the monitoring route identifiers.
#include "console/DadosConsole.h"
#include "import/CenarioRetorno.h"
#include "import/LeitorPathFind.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace rot::test
{
namespace
{

using namespace retorno;

class ImportacaoPathFind : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        cenarioRetorno(db());
    }
    QString texto(const QString& sql) { return db().scalar(sql).toString(); }
};

TEST_F(ImportacaoPathFind, ImportacaoLimpa)
{
    Importacao importacao(db());
    const ExecucaoRetorno e = importacao.pathFind(arquivoFixo("pathfind_limpo.txt"));
    ASSERT_GT(e.resultado, 0) << e.mensagens.join('\n').toStdString();
    EXPECT_EQ(e.mensagens, QStringList({ mensagemSucesso() }));
    EXPECT_EQ(texto("SELECT concat_ws('|', codigo_veiculo, km_final, valor_pedagio, polyline_roteirizador, "
                    "tipo_transporte)"
                    " FROM norax_ven.romaneio"),
        "3|123.45|45.67|_p~iF~ps|U_ulLnnqC_mqNvxq`@|PR");
    // The link has the stop's loading order; the order row only the adjusted one.
    EXPECT_EQ(texto("SELECT string_agg(concat_ws(',', l.sequencial_pedido, l.placa, l.ordem_carregamento,"
                    " p.ordem_carregamento), ';' ORDER BY l.sequencial_pedido) FROM "
                    "norax_ven.retorno_roteirizador_pedido l"
                    " JOIN norax_ven.pedido p USING (sequencial_pedido)"),
        "301,DEF-5678,2,2;302,DEF-5678,1,1");
    // Coordinates are copied only when the company asks for it.
    EXPECT_EQ(texto("SELECT count(*) FROM norax_fin.cliente WHERE latitude IS NOT NULL"), "0");
    // No toll type: no trip expense.
    EXPECT_EQ(texto("SELECT count(*) FROM norax_fro.lancamento_despesa"), "0");
}

TEST_F(ImportacaoPathFind, CabecalhoRecusadoSoComSuaMensagem)
{
    const QString cabecalho = linhaCabecalho("DEF-5678", 1, "10", "0");
    const QString antes = estadoDoBanco(db());
    for (const auto& [primeira, mensagem] : QList<std::pair<QString, QString>> {
             { cabecalho.left(89), mensagemCabecalhoTamanho() },
             { cabecalho + u' ', mensagemCabecalhoTamanho() },
             { QStringLiteral("HEADEX") + cabecalho.mid(6), mensagemCabecalhoSemHeader() },
         }) {
        Importacao importacao(db());
        const ExecucaoRetorno e
            = importacao.pathFind(arquivoDe({ primeira, linhaParada("DEF-5678", 1, 10, 301) }));
        EXPECT_EQ(e.resultado, -1);
        EXPECT_EQ(e.mensagens, QStringList({ mensagem }));
        EXPECT_EQ(importacao.ui().mensagens().value(0).tipo, TipoMensagem::Informacao);
        EXPECT_EQ(estadoDoBanco(db()), antes);
    }
}

TEST_F(ImportacaoPathFind, DoisCabecalhosDoisRomaneios)
{
    veiculo(db(), 4, "GHI-0001");
    Importacao importacao(db());
    const ExecucaoRetorno e = importacao.pathFind(arquivoDe({
        linhaCabecalho("DEF-5678", 1, "10", "0"), linhaParada("DEF-5678", 1, 10, 301), linhaPoly("primeira"),
        linhaCabecalho("GHI-0001", 2, "20", "0"), linhaPoly("descartada"),
        linhaParada("GHI-0001", 1, 10, 303), linhaParada("GHI-0001", 2, 11, 302),
        linhaPoly("segunda"), // the latest polyline of a route is the one kept
    }));
    ASSERT_GT(e.resultado, 0) << e.mensagens.join('\n').toStdString();
    EXPECT_EQ(texto("SELECT string_agg(concat_ws(',', codigo_veiculo, km_final, polyline_roteirizador), ';'"
                    " ORDER BY sequencial_romaneio) FROM norax_ven.romaneio"),
        "3,10,primeira;4,20,segunda");
    EXPECT_EQ(texto("SELECT string_agg(p.sequencial_pedido::text, ',' ORDER BY p.sequencial_pedido)"
                    " FROM norax_ven.pedido p JOIN norax_ven.romaneio r USING (sequencial_romaneio)"
                    " WHERE r.codigo_veiculo = 4"),
        "302,303");
}

TEST_F(ImportacaoPathFind, CoordenadasVaoAoLocalOuAoCliente)
{
    db().exec("UPDATE norax_ven.parametros SET atualizar_coordenadas_cliente = 1 WHERE codigo_empresa = 3");
    pedido(db(), { .numero = 304, .empresa = kEmpresaPathFind });
    Importacao importacao(db());
    const ExecucaoRetorno e = importacao.pathFind(arquivoDe({
        linhaCabecalho("DEF-5678", 3, "10", "0"),
        linhaParada("DEF-5678", 1, 10, 301, "-1.1", "-2.2"), // no place: customer 10
        linhaParada("DEF-5678", 2, 11, 302, "-3.3", "-4.4"), // place 1 only, not customer 11
        linhaParada("DEF-5678", 3, 99, 304, "-5.5", "-6.6"), // no place, no such customer: nothing
    }));
    ASSERT_GT(e.resultado, 0) << e.mensagens.join('\n').toStdString();
    EXPECT_EQ(texto("SELECT string_agg(concat_ws(',', codigo_cliente, latitude, longitude), ';' ORDER BY "
                    "codigo_cliente)"
                    " FROM norax_fin.cliente"),
        "10,-1.1,-2.2;11");
    EXPECT_EQ(texto("SELECT string_agg(concat_ws(',', sequencial_local_entrega, latitude, longitude), ';' "
                    "ORDER BY sequencial_local_entrega)"
                    " FROM norax_fin.local_entrega"),
        "1,-3.3,-4.4;2");
}

TEST_F(ImportacaoPathFind, IdRouteDoMonitoramento)
{
    Importacao importacao(db());
    const ExecucaoRetorno limpo
        = importacao.pathFind(arquivoFixo("pathfind_monitoramento.txt"), kEmpresaPathFind, 0, true);
    ASSERT_GT(limpo.resultado, 0) << limpo.mensagens.join('\n').toStdString();
    EXPECT_EQ(texto("SELECT string_agg(concat_ws(',', sequencial_pedido, rota_monitoramento_id,"
                    " rota_monitoramento_codigo, rota_monitoramento_poi), ';' ORDER BY sequencial_pedido) "
                    "FROM norax_ven.pedido"
                    " WHERE sequencial_romaneio IS NOT NULL"),
        QString::fromUtf8("301,ROTA-2026-0001,R0001,Mercearia;302,ROTA-2026-0001,R0001,Padaria Pão"));

    // Orders of the company that pass every other check: the idRoute alone decides.
    for (qlonglong n : { 304, 305 })
        pedido(db(), { .numero = n, .empresa = kEmpresaPathFind });
    const QString antes = estadoDoBanco(db());
    const QString cabecalho = linhaCabecalho("DEF-5678", 3, "10", "0");
    struct Caso {
        QStringList ids;
        qlonglong resultado;
        QString mensagem;
    };
    for (const Caso& c : {
             // the last stop differs from the first: the idRoute message, no window
             Caso { { "A", "A", "B" }, -1, mensagemIdRoute() },
             // a difference only in between: the inconsistency message and window
             Caso { { "A", "B", "A" }, 0, mensagemInconsistencias() },
         }) {
        Importacao outra(db());
        const ExecucaoRetorno e
            = outra.pathFind(arquivoDe({ cabecalho, linhaParada146(c.ids[0], "DEF-5678", 1, 10, 303),
                                 linhaParada146(c.ids[1], "DEF-5678", 2, 10, 304),
                                 linhaParada146(c.ids[2], "DEF-5678", 3, 10, 305) }),
                kEmpresaPathFind, 0, true);
        EXPECT_EQ(e.resultado, c.resultado) << c.ids.join(',').toStdString();
        EXPECT_EQ(e.mensagens, QStringList({ c.mensagem }));
        EXPECT_EQ(e.detalhes.erros, 1) << c.ids.join(',').toStdString();
        EXPECT_TRUE(e.detalhes.inconsistencias.isEmpty()); // an idRoute error has no row
        EXPECT_EQ(estadoDoBanco(db()), antes);
    }
}

TEST_F(ImportacaoPathFind, PlacaNormalizadaDoPathFind)
{
    // "-" reads as a blank: "DEF 5678" in the file finds "DEF-5678"; Roadnet's removal
    // of blanks does not apply, so "DEF5678" finds nothing.
    Importacao importacao(db());
    EXPECT_GT(importacao
                  .pathFind(arquivoDe(
                      { linhaCabecalho("DEF 5678", 1, "1", "0"), linhaParada("DEF 5678", 1, 10, 301) }))
                  .resultado,
        0);
    const ExecucaoRetorno e = importacao.pathFind(
        arquivoDe({ linhaCabecalho("DEF5678", 1, "1", "0"), linhaParada("DEF5678", 1, 10, 303) }));
    EXPECT_EQ(e.resultado, 0);
    ASSERT_EQ(e.detalhes.inconsistencias.size(), 1);
    EXPECT_EQ(e.detalhes.inconsistencias[0].descricao, QString::fromUtf8("Veículo não cadastrado."));
}

} // namespace
} // namespace rot::test
