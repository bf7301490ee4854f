#include "console/Pendencias.h"

#include "common/db/Params.h"
#include "common/Decimal.h"
#include "console/ListasPedidos.h"

#include <QHash>

namespace rot
{

namespace
{

struct Motivo {
    const char* codigo;
    const char* motivo;
    const char* acao;
};

// In the order the workbench groups them.
constexpr Motivo kMotivos[] = {
    { "SEFAZ_BLOQUEADO", "Cliente bloqueado na SEFAZ",
        "Regularize o cadastro do cliente e consulte a SEFAZ de novo (a lista de inconsistentes)." },
    { "RECUSADO_NO_RETORNO", "Recusado pelo retorno do roteirizador",
        "Corrija o motivo e reenvie o pedido pelo \"Gerar\"." },
    { "ENVIADO_SEM_ROTA", "Enviado e sem romaneio",
        "Confira o pedido no roteirizador; se ele não estiver lá, reenvie pela lista de enviados." },
    { "PESO_ZERO", "Sem peso", "Informe o peso bruto dos produtos do pedido antes de enviá-lo." },
    { "QUANTIDADE_ZERO", "Sem quantidade", "Confira as quantidades dos itens do pedido antes de enviá-lo." },
};

Pendencia pendencia(int motivo, qlonglong pedido, const QString& cliente, const QString& detalhe = {})
{
    const Motivo& m = kMotivos[motivo];
    return { QString::fromLatin1(m.codigo), QString::fromUtf8(m.motivo), pedido, cliente, detalhe,
        QString::fromUtf8(m.acao) };
}

bool zero(const QVariant& valor)
{
    const std::optional<Decimal> d = Decimal::deVariant(valor);
    return !d || d->zero();
}

} // namespace

QList<Pendencia> abrePendencias(Database& db, const FiltroPendencias& f)
{
    const FiltroPedidos filtro { f.empresa, f.dataInicial, f.dataFinal };
    QList<QList<Pendencia>> grupos(std::size(kMotivos));

    const Result bloqueados = abreListaPedidos(db, ListaPedidos::Inconsistentes, filtro);
    for (int i = 0; i < bloqueados.rowCount(); ++i)
        grupos[0] << pendencia(0, bloqueados.value(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong(),
            bloqueados.value(i, QStringLiteral("RAZAO_SOCIAL")).toString());

    const Result pendentes = abreListaPedidos(db, ListaPedidos::Pendentes, filtro);
    const Result enviados = abreListaPedidos(db, ListaPedidos::Enviados, filtro);
    QList<qlonglong> pedidos;
    QHash<qlonglong, QString> clientes;
    for (const Result* lista : { &pendentes, &enviados })
        for (int i = 0; i < lista->rowCount(); ++i) {
            const qlonglong pedido = lista->value(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
            pedidos << pedido;
            clientes.insert(pedido, lista->value(i, QStringLiteral("RAZAO_SOCIAL")).toString());
        }
    for (int i = 0; i < pendentes.rowCount(); ++i) {
        const qlonglong pedido = pendentes.value(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
        if (zero(pendentes.value(i, QStringLiteral("TOTAL_PESO"))))
            grupos[3] << pendencia(3, pedido, clientes.value(pedido));
        if (zero(pendentes.value(i, QStringLiteral("TOTAL_QTDE"))))
            grupos[4] << pendencia(4, pedido, clientes.value(pedido));
    }
    if (pedidos.isEmpty())
        return grupos[0] + grupos[3] + grupos[4];

    // The last return that met each listed order, when it refused the order.
    const Result recusados = db.exec(
        QStringLiteral("SELECT u.CHAVE, u.DETALHE FROM (\n"
                       "  SELECT DISTINCT ON (k.CHAVE) k.CHAVE, k.DESFECHO, k.DETALHE\n"
                       "    FROM NORAX_VEN.ROTEIRIZACAO_DIARIO_CHAVE k\n"
                       "    JOIN NORAX_VEN.ROTEIRIZACAO_DIARIO d ON d.ID_DIARIO = k.ID_DIARIO\n"
                       "   WHERE k.TIPO = 'PEDIDO' AND k.CHAVE = ANY (CAST(:pedidos AS bigint[]))\n"
                       "     AND d.TIPO = 'RETORNO' AND NOT d.ENSAIO\n"
                       "     AND d.CODIGO_EMPRESA = CAST(:empresa AS integer)\n"
                       "   ORDER BY k.CHAVE, d.DATA_HORA DESC, d.ID_DIARIO DESC) u\n"
                       " WHERE u.DESFECHO = 'INCONSISTENCIAS'\n"
                       " ORDER BY u.CHAVE"),
        { { QStringLiteral("pedidos"), arrayLiteral(pedidos) }, { QStringLiteral("empresa"), f.empresa } });
    for (int i = 0; i < recusados.rowCount(); ++i) {
        const qlonglong pedido = recusados.value(i, 0).toLongLong();
        grupos[1] << pendencia(1, pedido, clientes.value(pedido), recusados.value(i, 1).toString());
    }

    // Sent orders waiting for a route longer than the company can wait.
    const Result parados = db.exec(
        QStringLiteral(
            "SELECT PI.SEQUENCIAL_PEDIDO, to_char(PI.DATA_CRIACAO, 'DD/MM/YYYY HH24:MI'), PI.NOME_ARQUIVO\n"
            "  FROM NORAX_VEN.PEDIDO_INTEGRACAO PI\n"
            "  JOIN NORAX_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = PI.SEQUENCIAL_PEDIDO\n"
            " WHERE PI.SEQUENCIAL_PEDIDO = ANY (CAST(:pedidos AS bigint[]))\n"
            "   AND PI.SITUACAO_INTEGRACAO = 'E'\n"
            "   AND P.SEQUENCIAL_ROMANEIO IS NULL\n"
            "   AND PI.DATA_CRIACAO < LOCALTIMESTAMP - make_interval(days => CAST(:dias AS integer))\n"
            " ORDER BY PI.SEQUENCIAL_PEDIDO"),
        { { QStringLiteral("pedidos"), arrayLiteral(pedidos) }, { QStringLiteral("dias"), f.diasSemRota } });
    for (int i = 0; i < parados.rowCount(); ++i) {
        const qlonglong pedido = parados.value(i, 0).toLongLong();
        grupos[2] << pendencia(2, pedido, clientes.value(pedido),
            QStringLiteral("enviado em %1 no arquivo %2")
                .arg(parados.value(i, 1).toString(), parados.value(i, 2).toString()));
    }

    QList<Pendencia> todas;
    for (const QList<Pendencia>& g : grupos)
        todas << g;
    return todas;
}

} // namespace rot
