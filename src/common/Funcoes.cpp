#include "common/Funcoes.h"

#include "common/Error.h"
#include "common/TextoValor.h"

namespace rot
{

QDateTime DataHoraServidor(Database& db)
{
    return db.exec(QStringLiteral("SELECT LOCALTIMESTAMP(0) AS \"Data\"")).value(0, "Data").toDateTime();
}

QString UsuarioBanco(Database& db)
{
    return db.exec(QStringLiteral("SELECT NORAX.USUARIO_ERP() AS \"USER\"")).value(0, "USER").toString();
}

QVariant EmpresaCorrente(Database& db)
{
    return db.exec(QStringLiteral("SELECT NORAX.PKG_NORAX_GET_EMPRESA() AS EMPRESA")).value(0, "EMPRESA");
}

QString NomeEmpresa(Database& db, qlonglong empresa)
{
    if (empresa <= 0)
        return QStringLiteral("<Todas>");
    const Result r = db.exec(
        QStringLiteral("SELECT RAZAO_SOCIAL NOME FROM NORAX_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"),
        { { "empresa", empresa } });
    return r.empty() ? QString() : r.value(0, "NOME").toString().toUpper();
}

QVariant LeConfiguracaoGlobal(Database& db, const QString& coluna)
{
    const Result r = db.exec(QStringLiteral("SELECT %1 FROM NORAX.CONFIG_NORAX LIMIT 1").arg(coluna));
    return r.empty() ? QVariant() : r.value(0, 0);
}

QString BuscaValorSql(
    const QString& tabela, const QString& coluna, const QString& chave, const QString& condicao)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1").arg(coluna, tabela, chave);
    if (!condicao.isEmpty())
        sql += QStringLiteral("\nAND (%1)").arg(condicao);
    return sql;
}

QVariant BuscaValor(Database& db, const QString& tabela, const QString& coluna, const QString& chave,
    const QVariant& valor, const QString& condicao, const Params& parametros)
{
    Params p = parametros;
    // The key travels as text; the server reads it as the key column's type.
    p.bind(QStringLiteral("1"), valor.isNull() ? QVariant() : QVariant(valor.toString()));
    return db.scalar(BuscaValorSql(tabela, coluna, chave, condicao), p);
}

qlonglong ProximoSequencial(Database& db, const QString& sequencia)
{
    const QString nome = sequencia.trimmed();
    try {
        return db.exec(QStringLiteral("SELECT nextval(:seq::regclass) AS SEQUENCIAL"), { { "seq", nome } })
            .value(0, "SEQUENCIAL")
            .toLongLong();
    } catch (const Error&) {
        throw Error(QStringLiteral("Sequence %1 não existe!").arg(nome));
    }
}

void LimpaClausulaIn(Database& db, int chave)
{
    db.exec(QStringLiteral("DELETE FROM NORAX.CLAUSULA_IN WHERE CHAVE = :Chave"), { { "Chave", chave } });
}

void InsereClausulaIn(Database& db, int chave, const QVariant& valor)
{
    if (valor.isNull())
        throw Error(QStringLiteral("Tipo de dado inválido!"));
    QString coluna;
    QVariant dados;
    // Numbers of every kind, exact decimals included (bound as their exact text).
    if (valorNumerico(valor) || valor.typeId() == QMetaType::UChar) {
        coluna = QStringLiteral("NUMERO ) ");
        dados = ehDecimal(valor) ? valor : QVariant(valor.toString());
    } else {
        switch (valor.typeId()) {
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            coluna = QStringLiteral("DATA )");
            dados = valor.toDate(); // a date value, so the server's date style cannot misread it
            break;
        case QMetaType::QString:
        case QMetaType::QByteArray:
            coluna = QStringLiteral("CARACTER ) ");
            dados = valor.toString();
            break;
        default:
            throw Error(QStringLiteral("Tipo de dado inválido!"));
        }
    }
    db.exec(QStringLiteral("INSERT INTO NORAX.CLAUSULA_IN ( CHAVE , ") + coluna
            + QStringLiteral("VALUES ( :CHAVE , :DADOS )"),
        { { "CHAVE", chave }, { "DADOS", dados } });
}

} // namespace rot
