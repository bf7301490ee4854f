#pragma once
// "Gerar": the ticked orders of the pending or the sent list handed to the company's
// route planner in the planner's format, then recorded as sent. A preview runs the same
// code up to the point of publishing and shows what the run would write, with nothing
// written, recorded or sent.
//
// A run is all or nothing, files and records together: its files are published once
// every writer of the run succeeded, its records are written in one transaction
// committed after that, and a failure of publishing, recording or the commit undoes the
// records and removes exactly the files this run published. Only the orders the order
// file holds are recorded (in the grid's order); the window refreshes its lists once
// the operation is over. The progress panel shows from the first moment.
#include "common/LinhasGrade.h"
#include "console/Layout.h"

#include <functional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace rot
{

class Database;
class Interacao;

enum class OrigemExportacao { Pendentes, Enviados };

struct ParametrosExportacao {
    qlonglong empresa = 0;
    Layout layout;
    QString pasta; // the company's export folder (CAMINHO_GRAVACAO_ARQUIVO_EXP)
    OrigemExportacao origem = OrigemExportacao::Pendentes;
    bool previa = false;
};

struct ArquivoGerado {
    QString caminho;
    QByteArray conteudo;
};

enum class DesfechoExportacao {
    Recusada, // the user answered No
    NadaMarcado, // a planner that says nothing when no order is ticked
    Falhou, // a writer failed: nothing of the run published, nothing recorded
    Gerada,
    Previa,
};

struct ResultadoExportacao {
    DesfechoExportacao desfecho = DesfechoExportacao::Recusada;
    QList<ArquivoGerado> arquivos; // in the order written
    QString arquivoPedidos; // the name the orders are recorded under
    int pedidos = 0; // orders written (and recorded, for a run)
    QStringList mensagens; // the success messages a preview held back
    // A preview of a planner that names its files by the moment it writes them: its
    // orders and their warnings, and no file to show.
    bool arquivosPorExecucao = false;
};

// What a preview would send, in one line.
QString resumoPrevia(const ResultadoExportacao& r);

// Refused preconditions (no export folder, no ticked order) end in Interacao::recusa. A
// failure of publishing, recording or the commit reaches the caller as rot::Error once
// the run is undone and the user told what is left of it.
ResultadoExportacao exportaPedidos(
    Database& db, Interacao& ui, const ParametrosExportacao& parametros, const LinhasGrade& marcadas);

inline constexpr const char* kConfirmaPendentes
    = "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?";
inline constexpr const char* kConfirmaEnviados
    = "Confima a geração dos Arquivos de Remessa para os pedidos selecionados?";

} // namespace rot
