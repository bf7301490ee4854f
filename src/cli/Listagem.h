#pragma once
// What every listing verb shares: `--formato csv|tabela|xlsx` (and `--saida` for xlsx),
// checked before the connection opens, and the listing written in the format asked for:
// csv for other programs (the fields named, machine values), tabela and xlsx for people
// (the window's columns, captions and pt_BR formats).
#include "cli/Opcoes.h"
#include "common/ModeloGrade.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace rot::cli
{

// `padrao`: the format without the option (csv for the lists other programs read; tabela
// for the verbs whose listing has always been read by people).
Opcao opcaoFormato(const char* padrao = "csv");
Opcao opcaoSaida();

// Refuses an unknown format, xlsx without a workbook name (.xlsx or .xls), --saida without xlsx.
Recusa confereFormato(const Opcoes& opcoes);

// Rows of a listing: its fields by name and its values, as the window's model loads them.
struct LinhasListagem {
    QStringList campos;
    QList<QVector<QVariant>> linhas;
};
LinhasListagem linhasDe(const Result& r, const QStringList& campos);

// What a row is, for the count under a table and the workbook's line ("2 pedidos").
struct NomeLinha {
    QString singular;
    QString plural;
};

// Writes the listing in the format of the options; returns the exit code.
int escreveListagem(const Opcoes& opcoes, const LinhasListagem& linhas, const QList<ColunaLista>& colunas,
    const NomeLinha& nome);
// The same of a query's rows, every column of it in csv (the model reads them in place).
int escreveListagem(
    const Opcoes& opcoes, const Result& linhas, const QList<ColunaLista>& colunas, const NomeLinha& nome);

} // namespace rot::cli
