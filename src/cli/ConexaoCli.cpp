#include "cli/ConexaoCli.h"

#include "common/Error.h"
#include "common/Sessao.h"

namespace rot::cli
{

std::unique_ptr<Database> abreConexao(const QString& dsn, qlonglong empresa)
{
    std::unique_ptr<Database> db = Database::open(dsn);
    Database1AfterConnect(*db, QStringLiteral("DEFAULT COMPANY=%1").arg(empresa), papelAplicacao());
    // The window only offers the companies of Q_Empresa; a command line must not reach
    // further than that.
    const QVariant permitida = db->scalar(QStringLiteral("SELECT NORAX.PERMISSAO_EMPRESA(:empresa)"),
        { { QStringLiteral("empresa"), empresa } });
    if (permitida.toInt() != 1)
        throw Error(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! ") + textoSemAcessoEmpresa(empresa),
            QStringLiteral("roteirizacao-cli"));
    return db;
}

} // namespace rot::cli
