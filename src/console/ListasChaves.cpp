#include "console/ListasChaves.h"

#include "common/Funcoes.h"

#include <QStringList>

namespace rot
{

namespace
{

void insereNumeros(Database& db, int chave, const QList<qlonglong>& valores)
{
    if (valores.isEmpty())
        return;
    db.exec(QStringLiteral("INSERT INTO NORAX.CLAUSULA_IN (CHAVE, NUMERO)\n"
                           "SELECT :chave, V.NUMERO FROM unnest(CAST(:valores AS numeric[])) AS V(NUMERO)"),
        { { QStringLiteral("chave"), chave }, { QStringLiteral("valores"), arrayLiteral(valores) } });
}

int gravaChave(Database& db, int chave, const QList<qlonglong>& valores)
{
    LimpaClausulaIn(db, chave);
    insereNumeros(db, chave, valores);
    return int(valores.size());
}

} // namespace

int GravaPedidosSelecionados(Database& db, const QList<qlonglong>& pedidos)
{
    return gravaChave(db, ChavePedidos, pedidos);
}

int GravaVeiculosSelecionados(Database& db, const QList<qlonglong>& veiculos)
{
    return gravaChave(db, ChaveVeiculos, veiculos);
}

int GravaProdutosSelecionados(Database& db, const QList<ProdutoSelecionado>& produtos)
{
    QList<qlonglong> familias;
    QList<qlonglong> grupos;
    for (const ProdutoSelecionado& p : produtos) {
        familias << p.codigoFamilia;
        grupos << p.codigoGrupo;
    }
    gravaChave(db, ChaveFamilias, familias);
    gravaChave(db, ChaveGrupos, grupos);
    return int(produtos.size());
}

} // namespace rot

namespace rot
{

int GravaPedidosSelecionados(Database& db, const LinhasGrade& pedidos)
{
    QList<qlonglong> chaves;
    for (int i = 0; i < pedidos.quantidade; ++i)
        chaves.append(pedidos.valor(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong());
    return GravaPedidosSelecionados(db, chaves);
}

int GravaVeiculosSelecionados(Database& db, const LinhasGrade& veiculos)
{
    QList<qlonglong> chaves;
    for (int i = 0; i < veiculos.quantidade; ++i)
        chaves.append(veiculos.valor(i, QStringLiteral("CODIGO")).toLongLong());
    return GravaVeiculosSelecionados(db, chaves);
}

int GravaProdutosSelecionados(Database& db, const LinhasGrade& produtos)
{
    QList<ProdutoSelecionado> lista;
    for (int i = 0; i < produtos.quantidade; ++i)
        lista.append({ .codigoFamilia = produtos.valor(i, QStringLiteral("CODIGO_FAMILIA")).toLongLong(),
            .codigoGrupo = produtos.valor(i, QStringLiteral("CODIGO_GRUPO")).toLongLong() });
    return GravaProdutosSelecionados(db, lista);
}

} // namespace rot
