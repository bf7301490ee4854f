#include "import/RespostaVisilog.h"

#include "common/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace rot::retorno
{

namespace
{

const QString kContexto = QStringLiteral("retorno do Visilog");

[[noreturn]] void invalida(const QString& motivo)
{
    throw Error(QStringLiteral("A resposta do Visilog não pôde ser importada: %1").arg(motivo), kContexto);
}

QJsonValue membro(const QJsonObject& o, const char* nome, const QString& onde)
{
    const auto it = o.constFind(QLatin1String(nome));
    if (it == o.constEnd())
        invalida(QStringLiteral("falta %1 em %2.").arg(QLatin1String(nome), onde));
    return *it;
}

// A JSON number as the reply wrote it: the shortest digits that give back the same
// double, so 2.5 stays 2.5 and never becomes 2.4999… .
Decimal decimal(const QJsonValue& v, const char* nome, const QString& onde)
{
    if (!v.isDouble())
        invalida(QStringLiteral("%1 de %2 não é um número.").arg(QLatin1String(nome), onde));
    const QString texto = QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    if (const std::optional<Decimal> valor = Decimal::parse(QStringView(texto)))
        return *valor;
    invalida(QStringLiteral("%1 de %2 (%3) não é um número exato.").arg(QLatin1String(nome), onde, texto));
}

// A whole number: 301.0 is 301; 301.7 names no order and is refused, never cut to 301.
qlonglong inteiro(const QJsonValue& v, const char* nome, const QString& onde)
{
    const Decimal valor = decimal(v, nome, onde);
    bool ok = valor == valor.arredondado(0);
    const qlonglong n = ok ? valor.arredondado(0).toString().toLongLong(&ok) : 0;
    if (!ok)
        invalida(QStringLiteral("%1 de %2 (%3) não é um número inteiro.")
                     .arg(QLatin1String(nome), onde, valor.toString()));
    return n;
}

QJsonArray rotasDoJson(const QString& arquivoJSon)
{
    QJsonParseError erro;
    const QJsonDocument json = QJsonDocument::fromJson(arquivoJSon.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        invalida(QStringLiteral("não é um JSON válido (%1, no caractere %2).")
                     .arg(erro.errorString())
                     .arg(erro.offset));
    if (!json.isArray())
        invalida(QStringLiteral("não é uma lista de rotas."));
    return json.array();
}

RotaRetorno rota(const QJsonObject& r, const QString& onde)
{
    RotaRetorno lida;
    lida.km = Decimal(0);
    lida.pedagio = Decimal(0);
    const QJsonValue placa = membro(r, "ROT_PLACA", onde);
    if (!placa.isNull() && !placa.isString())
        invalida(QStringLiteral("ROT_PLACA de %1 não é um texto.").arg(onde));
    lida.placa = placa.toString();
    if (lida.placa.trimmed().isEmpty()) {
        // Only its code is read, for the message that refuses it.
        const QJsonValue codigo = membro(r, "ROT_CODROTA", onde);
        lida.codigo = codigo.isDouble() ? decimal(codigo, "ROT_CODROTA", onde).toString() : codigo.toString();
        return lida;
    }
    const QJsonValue lista = r.value(QLatin1String("ROT_LISTPED"));
    if (!lista.isUndefined() && !lista.isArray())
        invalida(QStringLiteral("ROT_LISTPED de %1 não é uma lista.").arg(onde));
    const QJsonArray pedidos = lista.toArray();
    const Decimal paradas(qlonglong(pedidos.size()));
    for (int i = 0; i < pedidos.size(); ++i) {
        if (!pedidos[i].isObject())
            invalida(QStringLiteral("o pedido %1 de %2 não é um objeto.").arg(i + 1).arg(onde));
        const QJsonObject o = pedidos[i].toObject();
        const QString ondePedido = QStringLiteral("o pedido %1 de %2").arg(i + 1).arg(onde);
        ParadaRetorno p;
        p.pedido = inteiro(membro(o, "PED_DOC", ondePedido), "PED_DOC", ondePedido);
        p.ordemCarregamento = paradas
            - decimal(membro(o, "PED_ROTA_SEQ", ondePedido), "PED_ROTA_SEQ", ondePedido) + Decimal(1);
        p.rotaVisilog = inteiro(membro(o, "PED_ROTA", ondePedido), "PED_ROTA", ondePedido);
        p.placa = lida.placa;
        lida.paradas << p;
    }
    return lida;
}

} // namespace

RetornoLido leRespostaVisilog(const QString& arquivoJSon)
{
    const QJsonArray rotas = rotasDoJson(arquivoJSon);
    RetornoLido lido;
    lido.tipo = TipoRetorno::Visilog;
    for (int i = 0; i < rotas.size(); ++i) {
        if (!rotas[i].isObject())
            invalida(QStringLiteral("a rota %1 não é um objeto.").arg(i + 1));
        lido.rotas << rota(rotas[i].toObject(), QStringLiteral("a rota %1").arg(i + 1));
    }
    return lido;
}

bool semRotasVisilog(const QString& arquivoJSon)
{
    const QJsonDocument json = QJsonDocument::fromJson(arquivoJSon.toUtf8());
    return json.isArray() && json.array().isEmpty();
}

QString mensagemSemRotasVisilog()
{
    return QStringLiteral("Não foi Encontrada rotas Ativas nesse Período!");
}

} // namespace rot::retorno
