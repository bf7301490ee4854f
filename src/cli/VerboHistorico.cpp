// `historico`: the journal of the company's runs. With a period, its entries (by kind,
// outcome and order); with --pedido alone, the order's round trip through every run that
// touched it; with --entrada, one entry's keys (or, with --conteudos, what it exchanged).
// Every listing in the listing formats.
#include "cli/Listagem.h"
#include "cli/Verbos.h"
#include "common/diario/Diario.h"
#include "common/diario/LeituraDiario.h"

namespace rot::cli
{

namespace
{

// Turns the options into one of four listings: an entry's exchanged contents, its keys, an order's
// path, or the journal of a period. confereHistorico judges the options by themselves and turns
// down bad values and combinations; verboHistorico then picks the listing, narrowest request
// first, and refuses only what depends on the resolved period. Both read numbers through inteiro,
// and the second counts on the first having run, because it doesn't look for -1 again.
const QStringList kTipos { "GERAR", "CARGA", "SEFAZ", "RETORNO", "DESFAZER", "MONITORAMENTO" };
// Typed values are uppercased before the lookup, so the entries of both lists must stay in upper
// case: `concluido` matches CONCLUIDO.
const QStringList kDesfechos { "CONCLUIDO", "INCONSISTENCIAS", "RECUSADO", "FALHOU" };

// A positive integer option, 0 when absent; -1 when given but not one.
qlonglong inteiro(const Opcoes& opcoes, const char* nome)
{
    if (!opcoes.tem(nome))
        return 0;
    bool ok = false;
    const qlonglong n = opcoes.valor(nome).toLongLong(&ok);
    // An explicit 0 gives -1, so `--pedido 0` is refused instead of passing for an absent option.
    // Text, or a number too large for qlonglong, clears ok and ends the same way.
    return ok && n > 0 ? n : -1;
}

} // namespace

Recusa confereHistorico(const Opcoes& opcoes)
{
    if (const Recusa r = confereFormato(opcoes))
        return r;
    if (opcoes.tem("tipo") && !kTipos.contains(opcoes.valor("tipo").toUpper()))
        return QStringLiteral("--tipo deve ser um de: %1").arg(kTipos.join(QStringLiteral(", ")));
    if (opcoes.tem("desfecho") && !kDesfechos.contains(opcoes.valor("desfecho").toUpper()))
        return QStringLiteral("--desfecho deve ser um de: %1").arg(kDesfechos.join(QStringLiteral(", ")));
    for (const char* nome : { "pedido", "entrada" })
        if (inteiro(opcoes, nome) < 0)
            return QStringLiteral("--%1 deve ser um número inteiro positivo").arg(QLatin1String(nome));
    if (opcoes.tem("conteudos") && !opcoes.tem("entrada"))
        return QStringLiteral("--conteudos vale só com --entrada");
    // Either bound is enough to count as a period here, so --entrada with just --ate is refused
    // below.
    const bool periodo = opcoes.tem("de") || opcoes.tem("ate");
    if (opcoes.tem("entrada")
        && (periodo || opcoes.tem("pedido") || opcoes.tem("tipo") || opcoes.tem("desfecho")))
        return QStringLiteral(
            "--entrada mostra um registro: sem --de, --ate, --pedido, --tipo ou --desfecho");
    if (!opcoes.tem("entrada") && !opcoes.tem("pedido") && !periodo)
        return QStringLiteral("informe --de e --ate, --pedido ou --entrada");
    return std::nullopt;
}

int verboHistorico(const ContextoVerbo& c)
{
    const Opcoes& o = c.opcoes;
    // Any nonzero value enters this branch, -1 included, which is why the check must have run
    // before.
    if (const qlonglong entrada = inteiro(o, "entrada")) {
        if (o.tem("conteudos"))
            return escreveListagem(o, diario::abreConteudosDiario(c.db, c.empresa, entrada),
                diario::colunasConteudosDiario(),
                { QStringLiteral("conteúdo"), QStringLiteral("conteúdos") });
        return escreveListagem(o, diario::abreChavesDiario(c.db, c.empresa, entrada),
            diario::colunasChavesDiario(), { QStringLiteral("chave"), QStringLiteral("chaves") });
    }
    const qlonglong pedido = inteiro(o, "pedido");
    // The path is for an order given alone. With a period, the same number becomes one more filter
    // of the journal listing at the end.
    if (pedido && !c.periodo && !o.tem("tipo") && !o.tem("desfecho"))
        return escreveListagem(o, diario::abreTrajetoPedido(c.db, c.empresa, pedido),
            diario::colunasTrajetoPedido(), { QStringLiteral("passo"), QStringLiteral("passos") });
    // `--pedido 12 --tipo CARGA` passes the check and stops here: the path takes no filters, and
    // the journal query below dereferences the period.
    if (!c.periodo)
        return c.recusa(QStringLiteral("--tipo e --desfecho filtram um período: informe --de e --ate"));
    return escreveListagem(o,
        diario::abreDiario(c.db,
            { .empresa = c.empresa,
                .dataInicial = c.periodo->inicio,
                .dataFinal = c.periodo->fim,
                .tipo = o.valor("tipo").toUpper(),
                .desfecho = o.valor("desfecho").toUpper(),
                .pedido = pedido }),
        diario::colunasDiario(), { QStringLiteral("registro"), QStringLiteral("registros") });
}

} // namespace rot::cli
