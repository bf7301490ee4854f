#include "Planejamento.h"

#include <stdexcept>

namespace roteirizador
{
namespace
{

// The file's lines without their ends; blank lines dropped. Numbers, plates and
// coordinates are ASCII in the planners' code page, so Latin-1 reads them exactly.
QStringList linhas(const QByteArray& bytes)
{
    QStringList saida;
    for (const QByteArray& l : bytes.split('\n')) {
        const QString linha = QString::fromLatin1(l).remove(u'\r');
        if (!linha.trimmed().isEmpty())
            saida.append(linha);
    }
    return saida;
}

// Columns `de` to `ate` (1-based, inclusive), trimmed.
QString campo(const QString& linha, int de, int ate)
{
    return linha.mid(de - 1, ate - de + 1).trimmed();
}

qlonglong numero(const QString& texto, int linha, const char* nome)
{
    bool ok = false;
    const qlonglong n = texto.toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("linha %1: %2 ilegível: \"%3\"")
                                        .arg(linha)
                                        .arg(QLatin1String(nome), texto)
                                        .toStdString());
    return n;
}

// Right-aligned in `largura` characters; longer texts are refused by the caller's checks.
QString direita(const QString& texto, int largura)
{
    return texto.rightJustified(largura, u' ', true);
}
QString esquerda(const QString& texto, int largura)
{
    return texto.leftJustified(largura, u' ', true);
}

// A believable distance and toll per route: 20 km out and back plus 12.5 km per stop.
QString distancia(int paradas, QChar separador)
{
    const int decimos = 200 + paradas * 125;
    return QStringLiteral("%1%2%3").arg(decimos / 10).arg(separador).arg(decimos % 10);
}

} // namespace

QList<PedidoPlanejado> lePedidosRemessa(const QByteArray& bytes)
{
    QList<PedidoPlanejado> pedidos;
    const QStringList ls = linhas(bytes);
    for (int i = 0; i < ls.size(); ++i) {
        PedidoPlanejado p;
        p.cliente = numero(campo(ls[i], 20, 34), i + 1, "cliente");
        p.pedido = numero(campo(ls[i], 44, 58), i + 1, "pedido");
        pedidos.append(p);
    }
    return pedidos;
}

QList<PedidoPlanejado> lePedidosRoadnet(const QByteArray& bytes)
{
    QList<PedidoPlanejado> pedidos;
    const QStringList ls = linhas(bytes);
    for (int i = 0; i < ls.size(); ++i) {
        const QStringList campos = ls[i].split(u';');
        if (campos.size() < 2)
            throw std::invalid_argument(
                QStringLiteral("linha %1: menos de dois campos").arg(i + 1).toStdString());
        PedidoPlanejado p;
        p.pedido = numero(campos[0].trimmed(), i + 1, "pedido");
        p.cliente = numero(campos[1].trimmed(), i + 1, "cliente");
        pedidos.append(p);
    }
    return pedidos;
}

Coordenadas leCoordenadasRemessa(const QByteArray& bytes)
{
    Coordenadas c;
    const QStringList ls = linhas(bytes);
    for (int i = 0; i < ls.size(); ++i) {
        const QString lat = campo(ls[i], 194, 203).replace(u',', u'.');
        const QString lon = campo(ls[i], 205, 214).replace(u',', u'.');
        c.insert(numero(campo(ls[i], 3, 17), i + 1, "cliente"), { lat, lon });
    }
    return c;
}

QStringList lePlacasRemessa(const QByteArray& bytes)
{
    QStringList placas;
    for (const QString& l : linhas(bytes))
        if (const QString placa = campo(l, 1, 20); !placa.isEmpty())
            placas.append(placa);
    return placas;
}

QList<QList<PedidoPlanejado>> planeja(const QList<PedidoPlanejado>& pedidos, const Plano& plano)
{
    if (pedidos.isEmpty())
        throw std::invalid_argument("nenhum pedido a roteirizar");
    if (plano.placas.isEmpty())
        throw std::invalid_argument("nenhuma placa para as rotas");
    for (const QString& placa : plano.placas)
        if (placa.size() > 8)
            throw std::invalid_argument(
                QStringLiteral("placa \"%1\" com mais de 8 caracteres").arg(placa).toStdString());
    const int porRota = qBound(1, plano.paradasPorRota, 99);
    QList<QList<PedidoPlanejado>> rotas;
    for (int i = 0; i < pedidos.size(); i += porRota)
        rotas.append(pedidos.mid(i, porRota));
    return rotas;
}

QByteArray retornoPathFind(const QList<QList<PedidoPlanejado>>& rotas, const Plano& plano)
{
    QString texto;
    for (int r = 0; r < rotas.size(); ++r) {
        const auto& paradas = rotas[r];
        const QString placa = plano.placas[r % plano.placas.size()];
        // HEADER, plate, deliveries (25–26), distance (76–83), toll (84–90): 90 characters.
        texto += esquerda(QStringLiteral("HEADER"), 7) + esquerda(placa, 8) + QString(9, u' ')
            + direita(QString::number(paradas.size()), 2) + QString(49, u' ')
            + direita(distancia(int(paradas.size()), u'.'), 8) + direita(QStringLiteral("8.40"), 7)
            + QStringLiteral("\r\n");
        // Stops in delivery order; the last delivered is loaded first.
        for (int i = 0; i < paradas.size(); ++i) {
            const PedidoPlanejado& p = paradas[i];
            texto += esquerda(QStringLiteral("STOP"), 7) + esquerda(placa, 8) + u' '
                + direita(QString::number(paradas.size() - i), 3) + direita(QString::number(p.cliente), 15)
                + QString(9, u' ') + direita(QString::number(p.pedido), 15) + QString(3, u' ')
                + direita(p.latitude, 10) + u' ' + direita(p.longitude, 10) + QStringLiteral("\r\n");
        }
    }
    return texto.toLatin1();
}

QByteArray retornoRoadnet(const QList<QList<PedidoPlanejado>>& rotas, const Plano& plano)
{
    QString texto;
    for (int r = 0; r < rotas.size(); ++r) {
        const auto& paradas = rotas[r];
        const QString placa = plano.placas[r % plano.placas.size()];
        const QString km = distancia(int(paradas.size()), u',');
        for (int i = 0; i < paradas.size(); ++i)
            texto += QStringList { placa, km, QString::number(paradas.size() - i), plano.data,
                QString::number(paradas[i].pedido), QString::number(r + 1) }
                         .join(u';')
                + QStringLiteral("\r\n");
    }
    return texto.toLatin1();
}

} // namespace roteirizador
