#pragma once
// What one operation of the console works on, taken once when the user starts it: the
// company and its planner, the period, the export folder and the ticked rows the grid
// shows. Operations of every wing take this value and never read the window, so a
// company chosen after a search cannot mix with the rows of the one before it.
#include "common/db/Result.h"
#include "common/LinhasGrade.h"
#include "console/Layout.h"

#include <QDate>
#include <QString>

namespace rot
{

class Interacao;

struct ContextoOperacao {
    qlonglong empresa = 0;
    QString nomeEmpresa; // as the company box shows it ("01 - Name")
    QDate inicio;
    QDate fim;
    Layout layout;
    QString pasta; // the export folder (CAMINHO_GRAVACAO_ARQUIVO_EXP); empty when not set
    Result parametros; // the company's parameters as the window read them
    // The ticked rows the grid shows, in its order, and the company whose list they are
    // (0 when the list is of no company, or none was opened).
    LinhasGrade linhas { 0, {} };
    qlonglong empresaDasLinhas = 0;
};

// The company a row belongs to: its CODIGO_EMPRESA when the list carries one, else the
// company the list was opened for.
qlonglong empresaDaLinha(const ContextoOperacao& contexto, int linha);

// Refuses (Interacao::recusa, nothing written) when any row belongs to another company
// than the operation's, naming both.
void garanteLinhasDaEmpresa(const ContextoOperacao& contexto, Interacao& ui);

// "OPERAÇÃO NÃO PERMITIDA! " follows from recusa; this is the reason.
QString textoLinhasDeOutraEmpresa(qlonglong empresaLinhas, qlonglong empresaOperacao);

} // namespace rot
