#include "common/diario/Diario.h"

#include "common/Error.h"

#include <QLoggingCategory>
#include <QVariant>

namespace rot::diario
{

namespace
{

Q_LOGGING_CATEGORY(lcDiario, "rot.diario")

QVariant numero(const std::optional<int>& n)
{
    return n ? QVariant(*n) : QVariant();
}

} // namespace

QString codigo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Gerar:
        return QStringLiteral("GERAR");
    case Tipo::Carga:
        return QStringLiteral("CARGA");
    case Tipo::Sefaz:
        return QStringLiteral("SEFAZ");
    case Tipo::Retorno:
        return QStringLiteral("RETORNO");
    case Tipo::Desfazer:
        return QStringLiteral("DESFAZER");
    case Tipo::Monitoramento:
        return QStringLiteral("MONITORAMENTO");
    }
    return {};
}

QString codigo(Desfecho desfecho)
{
    switch (desfecho) {
    case Desfecho::Concluido:
        return QStringLiteral("CONCLUIDO");
    case Desfecho::Inconsistencias:
        return QStringLiteral("INCONSISTENCIAS");
    case Desfecho::Recusado:
        return QStringLiteral("RECUSADO");
    case Desfecho::Falhou:
        return QStringLiteral("FALHOU");
    }
    return {};
}

qlonglong registra(Database& db, const Entrada& e) noexcept
{
    QStringList sentidos, nomes, bytes, tiposChave, desfechosChave, detalhes;
    QList<qlonglong> chaves;
    for (const Conteudo& c : e.conteudos) {
        sentidos << QString(QLatin1Char(c.sentido));
        nomes << c.nome;
        bytes << QString::fromLatin1(c.bytes.toBase64());
    }
    for (const Chave& k : e.chaves) {
        tiposChave << k.tipo;
        chaves << k.chave;
        desfechosChave << codigo(k.desfecho);
        detalhes << k.detalhe;
    }
    try {
        // One statement: the entry, its contents and its keys stand or fall together, in
        // one round trip, inside whatever transaction the connection holds (none, once a
        // run has ended).
        return db
            .scalar(
                QStringLiteral(
                    "WITH entrada AS (\n"
                    "  INSERT INTO NORAX_VEN.ROTEIRIZACAO_DIARIO\n"
                    "         (CODIGO_EMPRESA, TIPO, ORIGEM, ENSAIO, DESFECHO, MENSAGEM, PEDIDOS, ROTAS,\n"
                    "          ROMANEIOS, REJEITADOS, ID_RETORNO_ROTEIRIZADOR)\n"
                    "  VALUES (CAST(:empresa AS integer), :tipo, NULLIF(:origem, ''), CAST(:ensaio AS "
                    "boolean),\n"
                    "          :desfecho, NULLIF(:mensagem, ''), CAST(:pedidos AS integer), CAST(:rotas AS "
                    "integer),\n"
                    "          CAST(:romaneios AS integer), CAST(:rejeitados AS integer),\n"
                    "          NULLIF(CAST(:retorno AS bigint), 0))\n"
                    "  RETURNING ID_DIARIO),\n"
                    "conteudos AS (\n"
                    "  INSERT INTO NORAX_VEN.ROTEIRIZACAO_DIARIO_CONTEUDO (ID_DIARIO, ORDEM, SENTIDO, NOME, "
                    "CONTEUDO)\n"
                    "  SELECT entrada.ID_DIARIO, c.ordem, c.sentido, c.nome, decode(c.bytes, 'base64')\n"
                    "    FROM entrada,\n"
                    "         unnest(CAST(:sentidos AS text[]), CAST(:nomes AS text[]), CAST(:bytes AS "
                    "text[]))\n"
                    "           WITH ORDINALITY AS c(sentido, nome, bytes, ordem)),\n"
                    "chaves AS (\n"
                    "  INSERT INTO NORAX_VEN.ROTEIRIZACAO_DIARIO_CHAVE (ID_DIARIO, TIPO, CHAVE, DESFECHO, "
                    "DETALHE)\n"
                    "  SELECT DISTINCT ON (k.tipo, k.chave) entrada.ID_DIARIO, k.tipo, k.chave, k.desfecho,\n"
                    "         NULLIF(k.detalhe, '')\n"
                    "    FROM entrada,\n"
                    "         unnest(CAST(:tiposChave AS text[]), CAST(:chaves AS bigint[]),\n"
                    "                CAST(:desfechosChave AS text[]), CAST(:detalhes AS text[]))\n"
                    "           WITH ORDINALITY AS k(tipo, chave, desfecho, detalhe, ordem)\n"
                    "   ORDER BY k.tipo, k.chave, k.ordem)\n"
                    "SELECT ID_DIARIO FROM entrada"),
                { { QStringLiteral("empresa"), e.empresa }, { QStringLiteral("tipo"), codigo(e.tipo) },
                    { QStringLiteral("origem"), e.origem },
                    { QStringLiteral("ensaio"), e.ensaio ? QStringLiteral("true") : QStringLiteral("false") },
                    { QStringLiteral("desfecho"), codigo(e.desfecho) },
                    { QStringLiteral("mensagem"), e.mensagem },
                    { QStringLiteral("pedidos"), numero(e.pedidos) },
                    { QStringLiteral("rotas"), numero(e.rotas) },
                    { QStringLiteral("romaneios"), numero(e.romaneios) },
                    { QStringLiteral("rejeitados"), numero(e.rejeitados) },
                    { QStringLiteral("retorno"), e.idRetorno },
                    { QStringLiteral("sentidos"), arrayLiteral(sentidos) },
                    { QStringLiteral("nomes"), arrayLiteral(nomes) },
                    { QStringLiteral("bytes"), arrayLiteral(bytes) },
                    { QStringLiteral("tiposChave"), arrayLiteral(tiposChave) },
                    { QStringLiteral("chaves"), arrayLiteral(chaves) },
                    { QStringLiteral("desfechosChave"), arrayLiteral(desfechosChave) },
                    { QStringLiteral("detalhes"), arrayLiteral(detalhes) } })
            .toLongLong();
    } catch (const std::exception& x) {
        qCWarning(lcDiario) << "journal entry not written:" << x.what();
    } catch (...) {
        qCWarning(lcDiario) << "journal entry not written";
    }
    return 0;
}

} // namespace rot::diario
