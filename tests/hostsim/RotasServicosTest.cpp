// The simulator's routing, which every simulated service's routes go through.
#include "Rotas.h"

#include <gtest/gtest.h>

using namespace servicos;

TEST(RotasServicos, CaminhoMetodoEParametros)
{
    Rotas rotas;
    rotas.adiciona("GET", "/pedidos", [](const Requisicao&) { return Resposta::texto(200, "lista"); });
    rotas.adiciona("PUT", "/pedidos/:id/itens/:item", [](const Requisicao& r) {
        return Resposta::texto(200, r.parametros.value("id") + u'/' + r.parametros.value("item"));
    });
    rotas.adiciona("GET", "/pedidos/:id",
        [](const Requisicao& r) { return Resposta::texto(200, "um " + r.parametros.value("id")); });

    const struct {
        QByteArray metodo;
        QString caminho;
        int status;
        QByteArray corpo;
    } casos[] = {
        { "GET", "/pedidos", 200, "lista" },
        { "GET", "/pedidos/", 200, "lista" },
        { "GET", "/pedidos/42", 200, "um 42" },
        { "PUT", "/pedidos/42/itens/7", 200, "42/7" },
        { "POST", "/pedidos", 405, {} },
        { "GET", "/pedidos/42/itens/7", 405, {} },
        { "GET", "/pedidos/42/itens", 404, {} },
        { "GET", "/outros", 404, {} },
        { "GET", "/", 404, {} },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.metodo + ' ' + c.caminho.toUtf8()).toStdString());
        Requisicao r;
        r.metodo = c.metodo;
        r.caminho = c.caminho;
        const Resposta resposta = rotas.atende(r);
        EXPECT_EQ(resposta.status, c.status);
        if (!c.corpo.isEmpty()) {
            EXPECT_EQ(resposta.corpo, c.corpo);
        }
    }
}

// A document sent percent-encoded in one segment ("/" as %2F) reaches its route whole.
TEST(RotasServicos, BarraCodificadaFicaNoSegmento)
{
    Rotas rotas;
    rotas.adiciona("GET", "/transportadoras/documento/:doc",
        [](const Requisicao& r) { return Resposta::texto(200, r.parametros.value("doc")); });
    Requisicao r;
    r.metodo = "GET";
    r.caminhoCodificado = QStringLiteral("/transportadoras/documento/12.345.678%2F0001-90");
    r.caminho = QStringLiteral("/transportadoras/documento/12.345.678/0001-90");
    const Resposta resposta = rotas.atende(r);
    EXPECT_EQ(resposta.status, 200);
    EXPECT_EQ(resposta.corpo, "12.345.678/0001-90");
    r.caminhoCodificado.clear(); // decoded only: two segments, no route
    EXPECT_EQ(rotas.atende(r).status, 404);
}
