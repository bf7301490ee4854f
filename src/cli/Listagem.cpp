#include "cli/Listagem.h"

#include "cli/Saida.h"
#include "cli/SaidaGrade.h"
#include "cli/SaidaTabular.h"

#include <QLocale>

namespace rot::cli
{

Opcao opcaoFormato(const char* padrao)
{
    return { .nome = "formato",
        .valor = "FORMATO",
        .descricao = "csv (para outros programas: RFC 4180, UTF-8, todas as colunas da lista, datas "
                     "AAAA-MM-DD, ponto decimal), tabela (para pessoas: as colunas e os formatos da "
                     "janela, na largura do terminal) ou xlsx (a planilha de conferência da janela, "
                     "em --saida).",
        .padrao = QString::fromLatin1(padrao) };
}

Opcao opcaoSaida()
{
    return { .nome = "saida",
        .valor = "ARQUIVO",
        .descricao = "Arquivo da planilha (.xlsx ou .xls) do formato xlsx." };
}

Recusa confereFormato(const Opcoes& opcoes)
{
    const QString comoSai = opcoes.valor("formato");
    if (comoSai != QLatin1String("csv") && comoSai != QLatin1String("tabela")
        && comoSai != QLatin1String("xlsx"))
        return QStringLiteral("--formato deve ser csv, tabela ou xlsx: %1").arg(comoSai);
    const bool planilha = comoSai == QLatin1String("xlsx");
    const QString saida = opcoes.valor("saida");
    if (planilha && saida.isEmpty())
        return QStringLiteral("o formato xlsx precisa de --saida ARQUIVO");
    // The workbook's kind comes from the name: another name is a mistake of the command line.
    if (planilha && !saida.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)
        && !saida.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return QStringLiteral("--saida do formato xlsx deve terminar em .xlsx ou .xls: %1").arg(saida);
    if (!planilha && opcoes.tem("saida"))
        return QStringLiteral("--saida só vale com --formato xlsx");
    return std::nullopt;
}

LinhasListagem linhasDe(const Result& r, const QStringList& campos)
{
    LinhasListagem l { campos, {} };
    for (int i = 0; i < r.rowCount(); ++i) {
        QVector<QVariant> linha;
        for (const QString& campo : campos)
            linha << r.value(i, campo);
        l.linhas << linha;
    }
    return l;
}

namespace
{

// The formats for people, of a model loaded with the listing.
int escreveParaPessoas(const Opcoes& opcoes, const ModeloGrade& modelo, const NomeLinha& nome)
{
    const int total = modelo.totalLinhas();
    const QString quantos = QStringLiteral("%1 %2").arg(total).arg(total == 1 ? nome.singular : nome.plural);
    if (opcoes.valor("formato") == QLatin1String("tabela"))
        return escreveSaida(textoTabelaGrade(modelo, larguraTerminal(), quantos));
    const QString planilha = opcoes.valor("saida");
    gravaPlanilhaGrade(modelo, planilha);
    return escreveSaida(QStringLiteral("Planilha gravada: %1 (%2)\n").arg(planilha, quantos));
}

QLocale pessoas()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

int escreveListagem(const Opcoes& opcoes, const LinhasListagem& linhas, const QList<ColunaLista>& colunas,
    const NomeLinha& nome)
{
    if (opcoes.valor("formato") == QLatin1String("csv"))
        return escreveSaida(textoCsv(linhas.campos, linhas.linhas));
    ModeloGrade modelo(colunas, pessoas());
    modelo.carrega(linhas.campos, linhas.linhas);
    return escreveParaPessoas(opcoes, modelo, nome);
}

int escreveListagem(
    const Opcoes& opcoes, const Result& linhas, const QList<ColunaLista>& colunas, const NomeLinha& nome)
{
    if (opcoes.valor("formato") == QLatin1String("csv"))
        return escreveSaida(textoCsv(linhas));
    ModeloGrade modelo(colunas, pessoas());
    modelo.carrega(linhas);
    return escreveParaPessoas(opcoes, modelo, nome);
}

} // namespace rot::cli
