#pragma once
// What every file import shares: one run of a planner's answer in one transaction.
// The run's row, a romaneio per route with the route's vehicle, the order checks, the
// accepted orders linked to their romaneio, the coordinates and tolls of PathFind, the
// inconsistencies and the key lists (1: this run's inconsistencies, 2: its romaneios,
// 3: the orders of the last romaneio). Without errors the transaction is committed,
// then the file is stored in the run's row and the loading order of every romaneio is
// adjusted; with any error everything is rolled back and the inconsistencies exist only
// in the result. A dry run does every check and write, adjustment included, and rolls
// back: nothing stays.
//
// Round trips do not grow with the answer: the orders are locked and read together,
// the romaneios, links and order rows are written by set-based statements sent in one
// pipeline, and the tolls by two statements (route by route only when the database
// refuses one of them).
#include "common/db/Database.h"
#include "import/Inconsistencia.h"
#include "import/RetornoLido.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace rot::retorno
{

struct ParametrosImportacao {
    qlonglong empresa = 0;
    qlonglong idTipoDespesaPedagio = 0; // PathFind tolls; 0 posts nothing
    QString nomeArquivo; // without its folder
    QByteArray arquivo; // stored byte for byte in ARQUIVO
    bool ensaio = false; // dry run
};

struct ResultadoImportacao {
    // The contract: the run's id (> 0) without inconsistencies, 0 with them, -1 failed.
    qlonglong resultado = -1;
    qlonglong idRetorno = 0; // the run's id, also for a run rolled back or simulated
    int erros = 0;
    QList<Inconsistencia> inconsistencias;
    // Trip-monitoring layout: the last stop's idRoute differs from the first stop's.
    bool idRouteDivergente = false;
    int romaneios = 0;
    int pedidosVinculados = 0;
    bool ensaio = false;
    // The run was committed, but storing the file or adjusting the loading order failed.
    QString falhaPosterior;
    // The run's records were committed: also a Visilog run whose result is 0, whose
    // accepted orders stay beside the rejected ones.
    bool gravado = false;
    // Visilog's reply had no route: nothing was run (the result stays -1).
    bool semRotas = false;
};

// Runs the answer against the database. Throws rot::Error (after rolling back whatever
// the connection held) when a statement fails or the server undoes the commit.
ResultadoImportacao importaRetorno(
    Database& db, const RetornoLido& lido, const ParametrosImportacao& parametros);

} // namespace rot::retorno
