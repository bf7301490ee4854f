#include "RetornoGerado.h"

#include "BancoBench.h"

#include <QHash>

namespace rot::bench
{

namespace
{

QString esquerda(const QString& s, int largura)
{
    return s.leftJustified(largura, u' ', true);
}
QString direita(const QString& s, int largura)
{
    return s.rightJustified(largura, u' ', true);
}

} // namespace

RetornoGerado geraRetorno(int paradas)
{
    RetornoGerado g;
    g.pedidos = pedidosPendentes(paradas);
    const Result veiculos
        = banco().exec(QStringLiteral("SELECT NUMERO_PLACA FROM NORAX_FRO.EQUIPAMENTO\n"
                                      " WHERE ATIVO_INATIVO = 'A' AND CODIGO_EMPRESA = :empresa\n"
                                      " ORDER BY CODIGO_EQUIPAMENTO"),
            { { QStringLiteral("empresa"), empresa() } });
    if (veiculos.empty() || g.pedidos.size() < paradas)
        throw Error(QStringLiteral("volume insuficiente para o retorno de %1 paradas").arg(paradas));
    const Result clientes
        = banco().exec(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, CODIGO_CLIENTE FROM NORAX_VEN.PEDIDO\n"
                                      " WHERE SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))"),
            { { QStringLiteral("pedidos"), arrayLiteral(g.pedidos) } });
    QHash<qlonglong, qlonglong> clienteDoPedido;
    for (int i = 0; i < clientes.rowCount(); ++i)
        clienteDoPedido.insert(clientes.value(i, 0).toLongLong(), clientes.value(i, 1).toLongLong());
    QString texto;
    for (int i = 0; i < g.pedidos.size(); ++i) {
        const QString placa = veiculos.value((i / kParadasPorRota) % veiculos.rowCount(), 0).toString();
        if (i % kParadasPorRota == 0) {
            ++g.rotas;
            texto += esquerda(QStringLiteral("HEADER"), 7) + esquerda(placa, 8) + QString(9, u' ')
                + direita(QString::number(kParadasPorRota), 2) + QString(49, u' ')
                + direita(QStringLiteral("187.35"), 8) + direita(QStringLiteral("42.80"), 7)
                + QStringLiteral("\r\n");
        }
        texto += esquerda(QStringLiteral("STOP"), 7) + esquerda(placa, 8) + u' '
            + direita(QString::number(i % kParadasPorRota + 1), 3)
            + direita(QString::number(clienteDoPedido.value(g.pedidos[i])), 15) + QString(9, u' ')
            + direita(QString::number(g.pedidos[i]), 15) + QString(3, u' ')
            + esquerda(QStringLiteral("-30.034647"), 10) + u' ' + esquerda(QStringLiteral("-51.217658"), 10)
            + QStringLiteral("\r\n");
        if (i % kParadasPorRota == kParadasPorRota - 1)
            texto += esquerda(QStringLiteral("POLY"), 16) + QStringLiteral("_p~iF~ps|U_ulLnnqC_mqNvxq`@\r\n");
    }
    g.arquivo = texto.toLatin1();
    return g;
}

qlonglong tipoPedagio()
{
    return banco()
        .scalar(
            QStringLiteral(
                "SELECT ID_TIPO_DESPESA_PEDAGIO FROM NORAX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
            { { QStringLiteral("empresa"), empresa() } })
        .toLongLong();
}

} // namespace rot::bench
