#include "import/TabelaPreviaDesfazer.h"

#include <QHash>

namespace rot::retorno
{

QString nomeColuna(const QString& coluna)
{
    static const QHash<QString, QString> nomes {
        { QStringLiteral("ORDEM_CARREGAMENTO"), QStringLiteral("ordem de carregamento") },
        { QStringLiteral("USUARIO_INCLUSAO_ROMANEIO"), QStringLiteral("usuário da inclusão no romaneio") },
        { QStringLiteral("DATA_INCLUSAO_ROMANEIO"), QStringLiteral("data da inclusão no romaneio") },
        { QStringLiteral("ROTA_MONITORAMENTO_ID"), QStringLiteral("id da rota de monitoramento") },
        { QStringLiteral("ROTA_MONITORAMENTO_CODIGO"), QStringLiteral("código da rota de monitoramento") },
        { QStringLiteral("ROTA_MONITORAMENTO_POI"), QStringLiteral("POI da rota de monitoramento") },
    };
    return nomes.value(coluna, coluna);
}

QString destinoPedido(const QString& lista)
{
    if (lista == QLatin1String("Enviados") || lista == QLatin1String("Pendentes"))
        return QStringLiteral("vai para a lista %1").arg(lista);
    return QStringLiteral("não volta a nenhuma lista");
}

QStringList camposPrevia()
{
    return { QStringLiteral("ROMANEIO"), QStringLiteral("PLACA"), QStringLiteral("TIPO"),
        QStringLiteral("NUMERO"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR") };
}

QList<ColunaLista> colunasPrevia()
{
    using F = FormatoColuna;
    return {
        { .campo = QStringLiteral("ROMANEIO"), .titulo = QStringLiteral("Romaneio"), .formato = F::Numero },
        { .campo = QStringLiteral("PLACA"), .titulo = QStringLiteral("Placa"), .largura = 80 },
        { .campo = QStringLiteral("TIPO"), .titulo = QStringLiteral("Tipo"), .largura = 170 },
        { .campo = QStringLiteral("NUMERO"), .titulo = QStringLiteral("Número"), .formato = F::Numero },
        { .campo = QStringLiteral("DESCRICAO"),
            .titulo = QStringLiteral("O que acontece"),
            .largura = 360,
            .estica = true },
        { .campo = QStringLiteral("VALOR"), .titulo = QStringLiteral("Valor"), .formato = F::Decimal2 },
    };
}

namespace
{

bool documento(const EfeitoDesfazer& e)
{
    return e.tipo == QLatin1String("NOTA_FISCAL") || e.tipo == QLatin1String("CONHECIMENTO");
}

QString plural(qsizetype n, const char* singular, const char* plural)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? singular : plural));
}

} // namespace

QList<QVector<QVariant>> linhasPrevia(const PreviaDesfazer& previa)
{
    QList<QVector<QVariant>> linhas;
    if (!previa.falha.isEmpty() || !previa.existe || previa.recusada)
        return linhas;
    // The romaneios in the ERP's order, also one that only an order or expense names.
    QList<qlonglong> romaneios;
    QHash<qlonglong, QStringList> colunas;
    for (const EfeitoDesfazer& e : previa.efeitos) {
        if (e.tipo == QLatin1String("COLUNA"))
            colunas[e.chave] << nomeColuna(e.detalhe);
        else if (e.tipo != QLatin1String("RETORNO") && !romaneios.contains(e.romaneio))
            romaneios << e.romaneio;
    }
    const auto linha = [&](qlonglong romaneio, const QVariant& placa, const char* tipo,
                           const QVariant& numero, const QString& descricao, const QVariant& valor = {}) {
        linhas << QVector<QVariant> { romaneio, placa, QString::fromUtf8(tipo), numero, descricao, valor };
    };
    const auto doTipo = [&](qlonglong romaneio, const char* tipo, auto&& faz) {
        for (const EfeitoDesfazer& e : previa.efeitos)
            if (e.romaneio == romaneio && e.tipo == QLatin1String(tipo))
                faz(e);
    };
    for (qlonglong r : romaneios) {
        doTipo(r, "ROMANEIO", [&](const EfeitoDesfazer& e) {
            linha(r, e.detalhe.isEmpty() ? QVariant() : QVariant(e.detalhe), "Romaneio", r,
                QStringLiteral("excluído"));
        });
        doTipo(r, "PEDIDO", [&](const EfeitoDesfazer& e) {
            QString descricao = QStringLiteral("sai do romaneio e %1").arg(destinoPedido(e.detalhe));
            if (colunas.contains(e.chave))
                descricao
                    += QStringLiteral("; limpa %1").arg(colunas.value(e.chave).join(QStringLiteral(", ")));
            linha(r, {}, "Pedido", e.chave, descricao);
        });
        // The ERP names an item's romaneio, not its expense: the items follow the expenses.
        doTipo(r, "DESPESA", [&](const EfeitoDesfazer& e) {
            linha(r, {}, "Despesa de viagem", e.chave, QStringLiteral("excluída"));
        });
        doTipo(r, "ITEM_DESPESA", [&](const EfeitoDesfazer& i) {
            linha(r, {}, "Item de despesa", i.chave, QStringLiteral("%1, excluído").arg(i.detalhe), i.valor);
        });
        for (const EfeitoDesfazer& e : previa.efeitos)
            if (e.romaneio == r && documento(e))
                linha(r, {},
                    e.tipo == QLatin1String("NOTA_FISCAL") ? "Nota fiscal" : "Conhecimento de transporte",
                    e.detalhe, QStringLiteral("desvinculado do romaneio"));
    }
    return linhas;
}

QString contagemPrevia(const PreviaDesfazer& previa)
{
    qsizetype romaneios = 0, pedidos = 0, despesas = 0, documentos = 0;
    for (const EfeitoDesfazer& e : previa.efeitos) {
        romaneios += e.tipo == QLatin1String("ROMANEIO");
        pedidos += e.tipo == QLatin1String("PEDIDO");
        despesas += e.tipo == QLatin1String("DESPESA");
        documentos += documento(e);
    }
    return QStringLiteral("Este desfazer alcança %1, %2, %3 e %4.")
        .arg(plural(romaneios, "romaneio", "romaneios"), plural(pedidos, "pedido", "pedidos"),
            plural(despesas, "despesa de viagem", "despesas de viagem"),
            plural(documentos, "documento", "documentos"));
}

} // namespace rot::retorno
