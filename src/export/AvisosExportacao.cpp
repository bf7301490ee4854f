#include "export/AvisosExportacao.h"

#include "common/db/Database.h"
#include "common/Decimal.h"
#include "common/TextoValor.h"
#include "console/LinhasDaGrade.h"
#include "console/RegrasSql.h"

#include <QHash>

namespace rot
{

namespace
{

struct Situacao {
    bool semCoordenadas = false;
    bool jaEnviado = false;
    bool clienteNovo = false;
};

// Coordinates and history of the orders, read in one statement.
QHash<qlonglong, Situacao> situacoes(Database& db, const QList<qlonglong>& pedidos)
{
    const Result r = db.exec(
        QStringLiteral(
            "SELECT P.SEQUENCIAL_PEDIDO,\n"
            "       NULLIF(TRIM(%1), '') IS NULL OR NULLIF(TRIM(%2), '') IS NULL AS SEM_COORDENADAS,\n"
            "       EXISTS (SELECT 1 FROM NORAX_VEN.PEDIDO_INTEGRACAO PI\n"
            "                WHERE PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) AS JA_ENVIADO,\n"
            "       NOT EXISTS (SELECT 1 FROM NORAX_VEN.CLIENTE_INTEGRACAO CI WHERE CI.CODIGO_CLIENTE = "
            "C.CODIGO_CLIENTE)\n"
            "   AND NOT EXISTS (SELECT 1 FROM NORAX_VEN.PEDIDO P2\n"
            "                     JOIN NORAX_VEN.PEDIDO_INTEGRACAO PI2 ON PI2.SEQUENCIAL_PEDIDO = "
            "P2.SEQUENCIAL_PEDIDO\n"
            "                    WHERE P2.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
            "                      AND COALESCE(P2.CODIGO_CLIENTE_REMESSA, P2.CODIGO_CLIENTE) = "
            "C.CODIGO_CLIENTE\n"
            "                      AND P2.SEQUENCIAL_PEDIDO <> P.SEQUENCIAL_PEDIDO) AS CLIENTE_NOVO\n"
            "  FROM NORAX_VEN.PEDIDO P\n"
            "  JOIN NORAX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = COALESCE(P.CODIGO_CLIENTE_REMESSA, "
            "P.CODIGO_CLIENTE)\n"
            "  LEFT JOIN NORAX_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = "
            "P.SEQUENCIAL_LOCAL_ENTREGA\n"
            " WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))")
            .arg(sqlCampoEntrega(QStringLiteral("LATITUDE")), sqlCampoEntrega(QStringLiteral("LONGITUDE"))),
        { { QStringLiteral("pedidos"), arrayLiteral(pedidos) } });
    QHash<qlonglong, Situacao> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.insert(r.value(i, 0).toLongLong(),
            { r.value(i, 1).toBool(), r.value(i, 2).toBool(), r.value(i, 3).toBool() });
    return out;
}

bool vazio(const QVariant& v)
{
    return v.toString().trimmed().isEmpty();
}

bool zero(const QVariant& v)
{
    const std::optional<Decimal> d = decimalDoValor(v);
    return !d || d->zero();
}

} // namespace

QList<AvisoExportacao> avisosExportacao(Database& db, const LinhasGrade& marcadas)
{
    const QList<qlonglong> pedidos = chavesDe(marcadas, QStringLiteral("SEQUENCIAL_PEDIDO"));
    const QHash<qlonglong, Situacao> situacao = situacoes(db, pedidos);
    QList<AvisoExportacao> avisos;
    for (int i = 0; i < marcadas.quantidade; ++i) {
        const auto campo = [&](const char* nome) { return marcadas.valor(i, QLatin1String(nome)); };
        const qlonglong pedido = campo("SEQUENCIAL_PEDIDO").toLongLong();
        const qlonglong cliente = campo("CODIGO_CLIENTE").toLongLong();
        const auto avisa = [&](const QString& texto) { avisos.append({ pedido, cliente, texto }); };
        const Situacao s = situacao.value(pedido);
        if (s.semCoordenadas)
            avisa(QStringLiteral("Sem coordenadas (latitude e longitude)"));
        if (vazio(campo("CEP")))
            avisa(QStringLiteral("Sem CEP"));
        if (vazio(campo("ENDERECO")))
            avisa(QStringLiteral("Endereço vazio"));
        if (zero(campo("TOTAL_PESO")))
            avisa(QStringLiteral("Peso zero"));
        if (zero(campo("TOTAL_QTDE")))
            avisa(QStringLiteral("Volume zero"));
        if (s.clienteNovo)
            avisa(QStringLiteral("Cliente nunca enviado a este roteirizador"));
        if (s.jaEnviado)
            avisa(QStringLiteral("Pedido já enviado"));
    }
    return avisos;
}

} // namespace rot
