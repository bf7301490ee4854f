#pragma once
// The journal entries of the return: a run of a file or of Visilog's reply, with the
// file as received, the run it kept and each order's outcome; Ravex's routes of one
// return, one entry for the whole fetch.
#include "common/diario/Diario.h"
#include "import/GravacaoRetorno.h"
#include "import/Inconsistencia.h"

namespace rot::retorno
{

// What the journal keeps of a run besides its result.
struct ExecucaoDiario {
    qlonglong empresa = 0;
    QString origem; // ROADNET, PATHFIND, VISILOG
    QString nomeArquivo;
    QByteArray bytes; // the file or the reply as received (empty: it could not be read)
};

// The run's entry: RETORNO when it kept a run, the orders it linked (with their
// romaneio) and those it refused (with the reason). Never throws.
void registraRetorno(Database& db, const ExecucaoDiario& execucao, const ResultadoImportacao& r,
    diario::Desfecho desfecho, const QString& mensagem) noexcept;

// Ravex: the runs the engine committed, one per route, and the orders it left out.
void registraRetornoRavex(Database& db, qlonglong empresa, bool concluido, const QList<qlonglong>& execucoes,
    const QList<Inconsistencia>& rejeitados) noexcept;

// The undo of a run: its entry with the orders and romaneios the run holds, read before
// the undo deletes its links; the caller sets the outcome and writes it. Never throws
// (without the keys when they cannot be read).
diario::Entrada entradaDesfazer(Database& db, qlonglong empresa, qlonglong idRetorno) noexcept;

} // namespace rot::retorno
