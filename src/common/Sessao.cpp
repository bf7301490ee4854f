#include "common/Sessao.h"

#include "common/Configuracao.h"

#include <QStringList>

namespace rot
{

QString CarregaParametrosConexao(Database& db)
{
    const Result r = db.exec(QStringLiteral("SELECT name, c_value FROM NORAX.NORAX_SESSION"
                                            " WHERE name LIKE '*BDE*%' ORDER BY n_value"));
    QStringList linhas;
    for (int i = 0; i < r.rowCount(); ++i)
        linhas << r.value(i, "name").toString().remove(QStringLiteral("*BDE*")) + u'='
                + r.value(i, "c_value").toString();
    db.exec(QStringLiteral("DELETE FROM NORAX.NORAX_SESSION WHERE name LIKE '*BDE*%'"));
    return linhas.join(u'\n');
}

QString valorParametro(const QString& lista, const QString& nome)
{
    for (const QString& linha : lista.split(u'\n')) {
        const qsizetype igual = linha.indexOf(u'=');
        if (igual > 0 && linha.left(igual).compare(nome, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1);
    }
    return {};
}

int parametroInteiro(const QString& lista, const QString& nome, int padrao)
{
    bool ok = false;
    const int valor = valorParametro(lista, nome).trimmed().toInt(&ok);
    return ok ? valor : padrao;
}

bool relogiosCompativeis(const QDateTime& servidor, const QDateTime& local)
{
    constexpr qint64 tresHoras = 3 * 60 * 60 * 1000;
    return !(servidor.addMSecs(-tresHoras) > local || servidor.addMSecs(tresHoras) < local);
}

QString textoSemAcessoEmpresa(qlonglong empresa)
{
    return QStringLiteral(
        "O usuário não tem acesso à empresa %1. Escolha outra empresa ou peça acesso ao administrador.")
        .arg(empresa);
}

QString papelAplicacao()
{
    return configuracao(QStringLiteral("papel"), QStringLiteral("NORAX_USER"));
}

void Database1AfterConnect(Database& db, const QString& parametros, const QString& papel)
{
    // The role name is a fixed setting of the installation, never user input; quote it
    // as an identifier all the same.
    if (!papel.isEmpty()) {
        const QString ident
            = db.scalar(QStringLiteral("SELECT quote_ident(lower(:papel))"), { { "papel", papel } })
                  .toString();
        db.exec(QStringLiteral("SET ROLE %1").arg(ident));
    }
    db.exec(QStringLiteral("SELECT NORAX.SET_NLS_PARAMETERS()"));
    db.exec(QStringLiteral("SELECT NORAX.PKG_NORAX_SET_EMPRESA(:empresa)"),
        { { "empresa", parametroInteiro(parametros, QStringLiteral("DEFAULT COMPANY"), 1) } });
}

void limpaListasDaSessao(Database& db) noexcept
{
    try {
        if (db.inTransaction())
            db.rollback();
        db.exec(QStringLiteral("DELETE FROM NORAX.CLAUSULA_IN"));
    } catch (...) {
        // the session is ending either way
    }
}

} // namespace rot
