#include "cli/RetornoCli.h"

#include "common/TextoValor.h"

namespace rot::cli
{

Opcao opcaoRetorno()
{
    return { .nome = "retorno",
        .valor = "ID",
        .descricao = "Número da importação (ID_RETORNO_ROTEIRIZADOR).",
        .obrigatoria = true };
}

bool retornoDaEmpresa(Database& db, qlonglong empresa, qlonglong idRetorno)
{
    const QVariant dona = db.scalar(QStringLiteral("SELECT codigo_empresa FROM norax_ven.retorno_roteirizador"
                                                   " WHERE id_retorno_roteirizador = :id"),
        { { "id", idRetorno } });
    return !dona.isNull() && dona.toLongLong() == empresa;
}

QString textoCampo(const QVariant& valor)
{
    if (valor.isNull())
        return QStringLiteral("-");
    QString t = textoValorPrograma(valor);
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" / "))
        .replace(QLatin1Char('\n'), QStringLiteral(" / "));
    return t;
}

} // namespace rot::cli
