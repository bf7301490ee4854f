#include "cli/ExecucaoVerbo.h"

#include "cli/ConexaoCli.h"
#include "cli/RetornoCli.h"
#include "cli/Saida.h"
#include "common/Sessao.h"

#include <QScopeGuard>
#include <QTextStream>

namespace rot::cli
{

int executaVerbo(const DefinicaoVerbo& verbo, const QStringList& argumentos)
{
    const QString comando = argumentos.value(0);
    Opcoes opcoes(comando, verbo.descricao, verbo.opcoes);
    if (const std::optional<int> saida = leArgumentos(opcoes, argumentos))
        return *saida;
    const auto recusa = [&comando](const QString& motivo) { return recusaArgumentos(comando, motivo); };

    // The order of the checks decides which mistake of a command line is named first.
    if (verbo.confereAntes)
        if (const Recusa r = verbo.confereAntes(opcoes))
            return recusa(*r);
    QString erro;
    const std::optional<qlonglong> empresa = leEmpresa(opcoes, erro);
    if (!empresa)
        return recusa(erro);
    std::optional<Periodo> periodo;
    if (verbo.periodo == PeriodoVerbo::Obrigatorio && !(periodo = lePeriodo(opcoes, erro)))
        return recusa(erro);
    qlonglong idRetorno = 0;
    if (verbo.retorno) {
        bool ok = false;
        idRetorno = opcoes.valor(QStringLiteral("retorno")).toLongLong(&ok);
        if (!ok || idRetorno <= 0)
            return recusa(QStringLiteral("--retorno deve ser o número de uma importação: %1")
                              .arg(opcoes.valor(QStringLiteral("retorno"))));
    }
    if (verbo.confere)
        if (const Recusa r = verbo.confere(opcoes))
            return recusa(*r);
    if (verbo.periodo == PeriodoVerbo::SeInformado
        && (opcoes.tem(QStringLiteral("de")) || opcoes.tem(QStringLiteral("ate")))
        && !(periodo = lePeriodo(opcoes, erro)))
        return recusa(erro);

    QTextStream erros(stderr);
    const std::unique_ptr<Database> db = abreConexao(opcoes.valor(QStringLiteral("dsn")), *empresa);
    // However the verb ends, the session's key lists go with it.
    const auto limpa = qScopeGuard([&] { limpaListasDaSessao(*db); });
    if (verbo.retorno && !retornoDaEmpresa(*db, *empresa, idRetorno)) {
        erros << "Erro: a importação " << idRetorno << " não existe na empresa " << *empresa << ".\n";
        return SaidaFalha;
    }
    return verbo.executa({ .opcoes = opcoes,
        .comando = comando,
        .empresa = *empresa,
        .periodo = periodo,
        .idRetorno = idRetorno,
        .db = *db,
        .erros = erros });
}

} // namespace rot::cli
