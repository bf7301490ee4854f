#include "common/db/ErrosServidor.h"

#include <libpq-fe.h>
#include <QStringList>

namespace rot
{

namespace
{

QString campo(const PGresult* res, int qual)
{
    const char* v = res ? PQresultErrorField(res, qual) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

// Every password the connection string names, so that no text can carry it.
QStringList senhas(const QString& conninfo)
{
    QStringList out;
    char* erro = nullptr;
    PQconninfoOption* opcoes = PQconninfoParse(conninfo.toUtf8().constData(), &erro);
    if (erro)
        PQfreemem(erro);
    if (!opcoes)
        return out;
    for (PQconninfoOption* o = opcoes; o->keyword; ++o)
        if (o->val && *o->val && QByteArray(o->keyword) == "password")
            out << QString::fromUtf8(o->val);
    PQconninfoFree(opcoes);
    return out;
}

QString semSenhas(QString texto, const QStringList& segredos)
{
    for (const QString& s : segredos)
        texto.replace(s, QStringLiteral("****"));
    return texto;
}

} // namespace

QString primeiraLinha(const QString& mensagem)
{
    QString linha = mensagem.trimmed().section(u'\n', 0, 0).trimmed();
    for (const char* marca : { "ERROR:", "FATAL:", "ERRO:" })
        if (linha.startsWith(QLatin1String(marca)))
            linha = linha.mid(qsizetype(qstrlen(marca))).trimmed();
    return linha;
}

Error erroDaInstrucao(const pg_result* res, pg_conn* conn, const QString& sql)
{
    QString mensagem = campo(res, PG_DIAG_MESSAGE_PRIMARY);
    const QString completa = res ? QString::fromUtf8(PQresultErrorMessage(res)).trimmed()
                                 : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (mensagem.isEmpty())
        mensagem = primeiraLinha(completa);
    // The server undid the transaction for another session: said in the user's words (the
    // server's own stay in the technical information).
    const QString estado = campo(res, PG_DIAG_SQLSTATE);
    if (estado == QLatin1String("40P01"))
        mensagem
            = QStringLiteral("O banco de dados desfez a operação porque ela e outra sessão esperavam uma "
                             "pela outra (impasse); nada dela foi gravado. Tente novamente.");
    else if (estado == QLatin1String("40001"))
        mensagem = QStringLiteral("O banco de dados desfez a operação por conflito com outra sessão que "
                                  "alterava os mesmos registros; nada dela foi gravado. Tente novamente.");
    // The technical information: what the server said in full, then the statement.
    QStringList tecnico;
    if (!completa.isEmpty())
        tecnico << completa;
    if (!sql.isEmpty())
        tecnico << QStringLiteral("SQL: ") + sql.simplified().left(4000);
    return Error(mensagem, tecnico.join(u'\n'), estado);
}

Error erroDeConexao(pg_conn* conn, const QString& conninfo)
{
    const QString causa = semSenhas(primeiraLinha(QString::fromUtf8(PQerrorMessage(conn))), senhas(conninfo));
    QString motivo = causa;
    // The usual causes in the user's language; the server's words stay beside them.
    if (causa.contains(QLatin1String("password authentication failed")))
        motivo = QStringLiteral("o usuário ou a senha não foram aceitos (%1)").arg(causa);
    else if (causa.contains(QLatin1String("does not exist")) && causa.contains(QLatin1String("database")))
        motivo = QStringLiteral("o banco de dados não existe (%1)").arg(causa);
    else if (causa.contains(QLatin1String("No such file or directory"))
        || causa.contains(QLatin1String("Connection refused")))
        motivo = QStringLiteral("o servidor não está aceitando conexões (%1)").arg(causa);
    else if (causa.contains(QLatin1String("timeout")))
        motivo = QStringLiteral("o servidor não respondeu a tempo (%1)").arg(causa);
    return Error(QStringLiteral("Não foi possível conectar ao banco de dados: %1").arg(motivo),
        QStringLiteral("conectar ao banco de dados"), QStringLiteral("08001"));
}

} // namespace rot
