#include "monitoring/LogIntegracao.h"

#include "common/db/Database.h"
#include "common/Funcoes.h"
#include "monitoring/ConsultasMonitoramento.h"

namespace rot::monitoring
{

QString palavraTipo(int tipo)
{
    switch (tipo) {
    case Inclusao:
        return QStringLiteral("INCLUSÃO");
    case Alteracao:
        return QStringLiteral("ALTERAÇÃO");
    case Consulta:
        return QStringLiteral("CONSULTA");
    case Exclusao:
        return QStringLiteral("EXCLUSÃO");
    case Patch:
        return QStringLiteral("PATCH");
    default:
        return {};
    }
}

QString situacaoIntegracao(int status)
{
    if (status >= 200 && status <= 299)
        return QStringLiteral("Integração Concluida");
    if (status >= 300 && status <= 414)
        return QStringLiteral("Integração Pendente (Cliente)");
    if (status >= 500 && status <= 511)
        return QStringLiteral("Integração Pendente (Servidor)");
    if (status == 999)
        return QStringLiteral("Integração Pendente (Falha)");
    return QStringLiteral("ERRO DESCONHECIDO");
}

int resolveIntegracao(int status)
{
    return status >= 200 && status <= 299 ? 0 : 1;
}

bool gravaLog(Database& db, const EntradaLog& e, const QDateTime& agora)
{
    const auto recurso = parametrosIntegracao(db, e.api, e.recurso);
    if (!recurso)
        return false;
    const QString palavra = palavraTipo(e.tipo);
    const QString identificador = e.legenda.isEmpty() ? palavra : e.legenda + u' ' + palavra;
    const QString momento = agora.toString(QString::fromLatin1(kFormatoPonteiro));
    db.execute(
        QStringLiteral(
            "INSERT INTO NORAX_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG,\n"
            "       IDENTIFICADOR, CHAVE, SITUACAO, JSON_ENVIO, JSON_RETORNO, MENSAGEM_RETORNO,\n"
            "       RESOLVE_INTEGRACAO)\n"
            "VALUES (:id, :recurso, :momento, :identificador, :chave, :situacao, :envio, :retorno,\n"
            "       :retorno, :resolve)"),
        { { "id", ProximoSequencial(db, QStringLiteral("NORAX_MAT.SQ_INTEGRACAO_LOG")) },
            { "recurso", recurso->idRecurso }, { "momento", momento }, { "identificador", identificador },
            { "chave", e.chave }, { "situacao", situacaoIntegracao(e.status) }, { "envio", e.envio },
            { "retorno", e.retorno }, { "resolve", resolveIntegracao(e.status) } });
    // The pointer is a resource's time window (the token's life, the routes fetched so far):
    // only a success moves it, so a failure is tried again instead of skipped.
    if (resolveIntegracao(e.status) != 0)
        return true;
    db.execute(QStringLiteral("UPDATE NORAX_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :momento\n"
                              " WHERE ID_INTEGRACAO_RECURSO = :recurso"),
        { { "momento", momento }, { "recurso", recurso->idRecurso } });
    return true;
}

} // namespace rot::monitoring
