#include "cli/AjudaCli.h"

#include "cli/TabelaVerbos.h"

namespace rot::cli
{

QString usoGeral()
{
    return QStringLiteral("roteirizacao-cli VERBO [opções] [--detalhes]");
}

QStringList notasGerais()
{
    return { QStringLiteral("\"roteirizacao-cli VERBO --help\" mostra as opções de cada verbo."),
        QStringLiteral("A conexão usa as variáveis PG* do libpq ou a opção --dsn."),
        QStringLiteral("--detalhes acrescenta às mensagens de erro as informações técnicas (o comando SQL e "
                       "onde falhou).") };
}

QString textoAjudaGeral()
{
    QString texto = QStringLiteral("Uso: %1\n\nVerbos:\n").arg(usoGeral());
    for (const DefinicaoVerbo& v : tabelaVerbos())
        texto += QStringLiteral("  %1%2\n").arg(v.nome.leftJustified(14), v.resumo);
    texto += u'\n';
    for (const QString& nota : notasGerais())
        texto += nota + u'\n';
    return texto;
}

} // namespace rot::cli
