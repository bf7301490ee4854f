#pragma once
// A run of the batch tool cut at every statement in turn: a relay ends its session after
// N statements, for every N short of the whole run, each time over a fresh copy of the
// same scenario. Afterwards the database must hold exactly what it held before, or
// exactly what the uncut run left (the run row, its romaneios, the order links, the
// stored file, the orders' loading order, the export's recording); never a part of a
// run. A run that publishes files publishes them exactly when its recording stays. The
// uncut run is the reference, so, dates and times aside, "the whole run" is compared
// table by table.
#include "cli/ExecucaoCli.h"
#include "support/TestDatabase.h"

#include <functional>
#include <ostream>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace rot::test
{

struct CasoCorte {
    const char* nome;
    // Puts the scenario into a fresh database; the batch tool's arguments of the run.
    std::function<QStringList(TestDatabase& banco, const QTemporaryDir& pasta)> prepara;
    // The folder (under the scenario's) where the run publishes files, when it does.
    QString publica;
    // More of the tool's environment ("NAME=value"): a service's address, an account.
    QStringList variaveis;
    // Tables of the monitoring engine's own keeping (its token, its log), written apart
    // from any run on purpose: not compared.
    QStringList alheias;
    // Tables a whole run stamps with the time as text (the engine's fetch pointer): equal
    // to before when nothing of the run stayed, not compared with the uncut run's.
    QStringList comHora;
};

// gtest names a case by its name.
inline void PrintTo(const CasoCorte& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

// The uncut run, then one run cut after each of its statements, each checked.
void confereCortes(const CasoCorte& caso);

// A file of the scenario's folder with these bytes; its path.
QString gravaNaPasta(const QTemporaryDir& pasta, const QString& nome, const QByteArray& bytes);

// The batch tool's environment over `conninfo`, with no settings file.
AmbienteCli ambienteCorte(
    const QString& conninfo, const QTemporaryDir& pasta, const QStringList& variaveis = {});

} // namespace rot::test
