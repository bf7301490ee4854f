// `pendencias`: the orders of the period that did not go through, by reason, with what to
// do (the codes are stable, for scheduled jobs); --resumo gives the count per reason.
// Resending is the `gerar --pedidos` of the orders listed, through its preview.
#include "cli/Listagem.h"
#include "cli/Verbos.h"
#include "console/Pendencias.h"

namespace rot::cli
{

// Fetches the orders of the period in one call and shapes them as one row per order or, with
// --resumo, as a count per reason. conferePendencias has to run first, because verboPendencias
// converts --dias again without testing the result. It also dereferences the period directly, so
// the caller must have set it. Both shapes fill the same row structure and leave through
// escreveListagem.
Recusa conferePendencias(const Opcoes& opcoes)
{
    if (const Recusa r = confereFormato(opcoes))
        return r;
    if (opcoes.tem("dias")) {
        bool ok = false;
        const int dias = opcoes.valor("dias").toInt(&ok);
        // 0 is accepted; -1, `abc` and a number beyond the range of int are refused.
        if (!ok || dias < 0)
            return QStringLiteral("--dias deve ser um número inteiro, 0 ou mais: %1")
                .arg(opcoes.valor("dias"));
    }
    return std::nullopt;
}

int verboPendencias(const ContextoVerbo& c)
{
    // Without --dias the limit is 2; an explicit 0 is passed on as 0, since the test is for the
    // option's presence and not for its value.
    const QList<Pendencia> pendencias = abrePendencias(c.db,
        { .empresa = c.empresa,
            .dataInicial = c.periodo->inicio,
            .dataFinal = c.periodo->fim,
            .diasSemRota = c.opcoes.tem("dias") ? c.opcoes.valor("dias").toInt() : 2 });
    using F = FormatoColuna;
    LinhasListagem l;
    if (c.opcoes.tem("resumo")) {
        l.campos = QStringList { "CODIGO", "MOTIVO", "PEDIDOS" };
        for (const Pendencia& p : pendencias) {
            // A row is opened whenever the code differs from that of the last row, so the count
            // relies on the orders arriving grouped by code: A, A, B gives A 2 and B 1, while A,
            // B, A would give three rows. The reason's text comes from the first order of the
            // group.
            if (l.linhas.isEmpty() || l.linhas.last().at(0).toString() != p.codigo)
                l.linhas << QVector<QVariant> { p.codigo, p.motivo, 0 };
            // New rows start at 0 because the order that opens one is counted here too, like those
            // that follow it.
            l.linhas.last()[2] = l.linhas.last().at(2).toInt() + 1;
        }
        return escreveListagem(c.opcoes, l,
            { { .campo = QStringLiteral("CODIGO"), .titulo = QStringLiteral("Código"), .largura = 170 },
                { .campo = QStringLiteral("MOTIVO"), .titulo = QStringLiteral("Motivo"), .largura = 260 },
                { .campo = QStringLiteral("PEDIDOS"),
                    .titulo = QStringLiteral("Pedidos"),
                    .formato = F::Inteiro,
                    .largura = 70 } },
            { QStringLiteral("motivo"), QStringLiteral("motivos") });
    }
    // Values are matched to these names by position, so the order here and in the loop below must
    // change together.
    l.campos = QStringList { "CODIGO", "MOTIVO", "PEDIDO", "CLIENTE", "DETALHE", "ACAO" };
    for (const Pendencia& p : pendencias)
        l.linhas << QVector<QVariant> { p.codigo, p.motivo, p.pedido, p.cliente, p.detalhe, p.acao };
    return escreveListagem(c.opcoes, l,
        { { .campo = QStringLiteral("CODIGO"), .titulo = QStringLiteral("Código"), .largura = 170 },
            { .campo = QStringLiteral("MOTIVO"), .titulo = QStringLiteral("Motivo"), .largura = 220 },
            { .campo = QStringLiteral("PEDIDO"), .titulo = QStringLiteral("Pedido"), .formato = F::Numero },
            { .campo = QStringLiteral("CLIENTE"), .titulo = QStringLiteral("Cliente"), .largura = 200 },
            { .campo = QStringLiteral("DETALHE"), .titulo = QStringLiteral("Detalhe"), .largura = 250 },
            { .campo = QStringLiteral("ACAO"),
                .titulo = QStringLiteral("O que fazer"),
                .largura = 400,
                .estica = true } },
        { QStringLiteral("pedido com pendência"), QStringLiteral("pedidos com pendência") });
}

} // namespace rot::cli
