#include "import/DiarioRetorno.h"

#include <QLoggingCategory>

namespace rot::retorno
{

namespace
{

Q_LOGGING_CATEGORY(lcDiarioRetorno, "rot.diario.retorno")

// The orders and romaneios the kept runs hold now, as keys of the entry.
void chavesDasExecucoes(Database& db, const QList<qlonglong>& execucoes, diario::Entrada& e)
{
    if (execucoes.isEmpty())
        return;
    const Result r
        = db.exec(QStringLiteral("SELECT rp.SEQUENCIAL_PEDIDO, p.SEQUENCIAL_ROMANEIO\n"
                                 "  FROM NORAX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO rp\n"
                                 "  JOIN NORAX_VEN.PEDIDO p ON p.SEQUENCIAL_PEDIDO = rp.SEQUENCIAL_PEDIDO\n"
                                 " WHERE rp.ID_RETORNO_ROTEIRIZADOR = ANY (CAST(:ids AS bigint[]))\n"
                                 " ORDER BY rp.SEQUENCIAL_PEDIDO"),
            { { QStringLiteral("ids"), arrayLiteral(execucoes) } });
    QList<qlonglong> romaneios;
    for (int i = 0; i < r.rowCount(); ++i) {
        const qlonglong romaneio = r.value(i, 1).toLongLong();
        e.chaves << diario::Chave { .tipo = QStringLiteral("PEDIDO"),
            .chave = r.value(i, 0).toLongLong(),
            .desfecho = diario::Desfecho::Concluido,
            .detalhe = QStringLiteral("romaneio %1").arg(romaneio) };
        if (romaneio != 0 && !romaneios.contains(romaneio))
            romaneios << romaneio;
    }
    for (qlonglong romaneio : romaneios)
        e.chaves << diario::Chave { .tipo = QStringLiteral("ROMANEIO"), .chave = romaneio };
    for (qlonglong id : execucoes)
        e.chaves << diario::Chave { .tipo = QStringLiteral("RETORNO"), .chave = id };
}

void chavesRecusadas(const QList<Inconsistencia>& inconsistencias, diario::Entrada& e)
{
    for (const Inconsistencia& i : inconsistencias)
        if (i.pedido > 0)
            e.chaves << diario::Chave { .tipo = QStringLiteral("PEDIDO"),
                .chave = i.pedido,
                .desfecho = diario::Desfecho::Inconsistencias,
                .detalhe = i.descricao };
}

} // namespace

void registraRetorno(Database& db, const ExecucaoDiario& x, const ResultadoImportacao& r,
    diario::Desfecho desfecho, const QString& mensagem) noexcept
{
    try {
        diario::Entrada e { .empresa = x.empresa,
            .tipo = diario::Tipo::Retorno,
            .origem = x.origem,
            .ensaio = r.ensaio,
            .desfecho = desfecho,
            .mensagem = mensagem };
        if (desfecho != diario::Desfecho::Falhou && desfecho != diario::Desfecho::Recusado) {
            // What stayed (a dry run: what would have stayed); a run rolled back for its
            // inconsistencies kept nothing.
            const bool ficou = r.ensaio || r.gravado;
            e.romaneios = ficou ? r.romaneios : 0;
            e.pedidos = ficou ? r.pedidosVinculados : 0;
            e.rejeitados = int(r.inconsistencias.size());
        }
        if (r.gravado && !r.ensaio)
            e.idRetorno = r.idRetorno;
        if (!x.bytes.isEmpty())
            e.conteudos << diario::Conteudo { .sentido = 'R', .nome = x.nomeArquivo, .bytes = x.bytes };
        if (e.idRetorno != 0)
            chavesDasExecucoes(db, { e.idRetorno }, e);
        chavesRecusadas(r.inconsistencias, e);
        diario::registra(db, e);
    } catch (const std::exception& erro) {
        qCWarning(lcDiarioRetorno) << "journal entry of a return not written:" << erro.what();
    }
}

void registraRetornoRavex(Database& db, qlonglong empresa, bool concluido, const QList<qlonglong>& execucoes,
    const QList<Inconsistencia>& rejeitados) noexcept
{
    try {
        diario::Entrada e { .empresa = empresa,
            .tipo = diario::Tipo::Retorno,
            .origem = QStringLiteral("RAVEX"),
            .desfecho = concluido                             ? diario::Desfecho::Concluido
                : execucoes.isEmpty() && rejeitados.isEmpty() ? diario::Desfecho::Falhou
                                                              : diario::Desfecho::Inconsistencias,
            .rotas = int(execucoes.size()),
            .rejeitados = int(rejeitados.size()) };
        chavesDasExecucoes(db, execucoes, e);
        chavesRecusadas(rejeitados, e);
        if (execucoes.size() == 1)
            e.idRetorno = execucoes.first();
        diario::registra(db, e);
    } catch (const std::exception& erro) {
        qCWarning(lcDiarioRetorno) << "journal entry of a Ravex return not written:" << erro.what();
    }
}

diario::Entrada entradaDesfazer(Database& db, qlonglong empresa, qlonglong idRetorno) noexcept
{
    diario::Entrada e { .empresa = empresa, .tipo = diario::Tipo::Desfazer, .idRetorno = idRetorno };
    try {
        chavesDasExecucoes(db, { idRetorno }, e);
        e.pedidos = 0;
        for (const diario::Chave& k : e.chaves)
            if (k.tipo == QLatin1String("PEDIDO"))
                e.pedidos = *e.pedidos + 1;
    } catch (const std::exception& erro) {
        qCWarning(lcDiarioRetorno) << "keys of an undone run not read:" << erro.what();
        e.chaves.clear();
    }
    return e;
}

} // namespace rot::retorno
