#include "cli/RetornoCli.h"

#include "cli/ConexaoCli.h"
#include "cli/Verbos.h"
#include "common/TextoValor.h"

#include <QTextStream>

namespace rot::cli
{

Opcao opcaoRetorno()
{
    return { .nome = "retorno",
        .valor = "ID",
        .descricao = "Número da importação (ID_RETORNO_ROTEIRIZADOR).",
        .obrigatoria = true };
}

std::optional<RetornoDaEmpresa> abreRetornoDaEmpresa(const Opcoes& opcoes, const QString& comando, int& saida)
{
    RetornoDaEmpresa r;
    bool ok = false;
    r.empresa = opcoes.valor("empresa").toLongLong(&ok);
    if (!ok || r.empresa <= 0) {
        saida = recusaArgumentos(comando,
            QStringLiteral("--empresa deve ser um código de empresa: %1").arg(opcoes.valor("empresa")));
        return std::nullopt;
    }
    r.idRetorno = opcoes.valor("retorno").toLongLong(&ok);
    if (!ok || r.idRetorno <= 0) {
        saida = recusaArgumentos(comando,
            QStringLiteral("--retorno deve ser o número de uma importação: %1").arg(opcoes.valor("retorno")));
        return std::nullopt;
    }
    r.db = abreConexao(opcoes.valor("dsn"), r.empresa);
    const QVariant empresa
        = r.db->scalar(QStringLiteral("SELECT codigo_empresa FROM norax_ven.retorno_roteirizador"
                                      " WHERE id_retorno_roteirizador = :id"),
            { { "id", r.idRetorno } });
    if (empresa.isNull() || empresa.toLongLong() != r.empresa) {
        QTextStream(stderr) << "Erro: a importação " << r.idRetorno << " não existe na empresa " << r.empresa
                            << ".\n";
        saida = SaidaFalha;
        return std::nullopt;
    }
    return std::optional<RetornoDaEmpresa>(std::move(r));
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
