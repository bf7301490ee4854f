#pragma once
// What the order verbs share: lists of numbers on the command line, the orders named
// ticked in a list, the seam to the user as the batch tool speaks it, and the
// registration check's outcome as a table.
#include "cli/Opcoes.h"
#include "common/InteracaoRoteirizada.h"
#include "export/sefaz/ConsultaClientesSefaz.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rot
{
class ModeloGrade;
}

namespace rot::cli
{

// Refuses option `nome` given as anything but positive numbers separated by commas ("1,2,3").
Recusa confereNumeros(const Opcoes& opcoes, const QString& nome);
// The numbers of option `nome` once confereNumeros accepted them; empty when it was not given.
QList<qlonglong> numerosDaOpcao(const Opcoes& opcoes, const QString& nome);

// Ticks the rows whose `campo` is one of `chaves` (every row when `chaves` is empty);
// returns the keys no row has.
QStringList marcaLinhas(ModeloGrade& modelo, const QString& campo, const QList<qlonglong>& chaves);

// "o pedido 7 não está entre os pendentes da empresa 3 no período" (and the plural).
QString textoPedidosAusentes(const QStringList& ausentes, const QString& lista, qlonglong empresa);

// Messages to standard output (errors and warnings to standard error); a question is
// printed with the answer the options gave: Sim with --sim, else Não.
void configuraInteracao(InteracaoRoteirizada& ui, bool sim);

QString textoResultadosSefaz(const QList<sefaz::ResultadoSefaz>& resultados);

} // namespace rot::cli
