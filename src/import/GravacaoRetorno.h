#pragma once
// The one writer of a return run, whatever the answer's source. The answer in the read
// form (console/RetornoLido.h) becomes the run's row (RETORNO_ROTEIRIZADOR), a romaneio
// per route with the route's vehicle, the accepted orders linked to their romaneio
// (RETORNO_ROTEIRIZADOR_PEDIDO and the order rows), PathFind's coordinates and tolls, and
// the inconsistencies with their key list. The orders are locked, then read and checked,
// by the one checker (import/ChecagemPedidos.h).
//
// Each source writes what its Part says (the romaneio's columns, the order row's loading
// order, what is kept of a rejected order); when the writes are kept is the commit
// policy (Confirmacao):
// - files (Roadnet, PathFind), all or nothing: without inconsistencies the file is
//   stored in the run's row and the loading order of every romaneio adjusted, inside the
//   run's transaction (a failure of either fails the run, as any other write), and
//   everything is committed; with any, everything is rolled back and the
//   inconsistencies exist only in the result, in key list 1 (keys 1 and 2 are cleared
//   first; 2 holds the run's romaneios, 3 the orders of the last one);
// - Visilog, each order on its own: a rejected order is left out and stored as an
//   inconsistency; the accepted orders and the run are committed whatever the
//   rejections; a romaneio left without orders is not kept;
// - Ravex, each order on its own, a route at a time (ImportacaoRotaRavex): inside the
//   trip-monitoring engine's transaction, which also holds the engine's log entries; a
//   rejected order writes nothing.
// A dry run does every check and write, adjustment included, and rolls back: nothing
// stays.
//
// Round trips do not grow with the answer: the orders are locked and read together,
// the romaneios, links and order rows are written by set-based statements sent in one
// pipeline, and the tolls by two statements (route by route only when the database
// refuses one of them).
#include "common/db/Database.h"
#include "console/ImportacaoRota.h"
#include "console/RetornoLido.h"
#include "import/Inconsistencia.h"

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

namespace rot::retorno
{

// When what a run wrote is kept.
enum class Confirmacao {
    // Any rejected order (or a failed toll) undoes the whole run: files.
    TudoOuNada,
    // Each order on its own: a rejected order is left out and never undoes the accepted
    // ones nor the run's rows: Visilog and Ravex.
    PorPedido,
};

struct ParametrosImportacao {
    qlonglong empresa = 0;
    qlonglong idTipoDespesaPedagio = 0; // PathFind tolls; 0 posts nothing
    QString nomeArquivo; // without its folder; Visilog "WSVisilog.txt", Ravex "Retorno Integração RAVEX"
    QByteArray arquivo; // stored byte for byte in ARQUIVO (files)
    bool ensaio = false; // dry run
    Confirmacao confirmacao = Confirmacao::TudoOuNada;
    // The caller's transaction holds the run and the caller ends it (Ravex: the engine's
    // route, beside its log entries). Otherwise the run ends the connection's
    // transaction: it begins one unless one is open, and then commits or rolls back
    // whatever the connection holds (the host shares its connection).
    bool transacaoDoChamador = false;
};

struct ResultadoImportacao {
    // The contract: the run's id (> 0) without inconsistencies, 0 with them, -1 failed.
    qlonglong resultado = -1;
    qlonglong idRetorno = 0; // the run's id, also for a run rolled back or simulated
    int erros = 0;
    QList<Inconsistencia> inconsistencias;
    // The checks' verdict on each stop of the answer, in order: none when it passed them.
    QList<std::optional<Rejeicao>> rejeicoes;
    // Trip-monitoring layout: the last stop's idRoute differs from the first stop's.
    bool idRouteDivergente = false;
    int romaneios = 0; // romaneios the run created (and keeps, when it is kept)
    int pedidosVinculados = 0;
    bool ensaio = false;
    // The run's records were committed: also a Visilog run whose result is 0, whose
    // accepted orders stay beside the rejected ones.
    bool gravado = false;
    // Visilog's reply had no route: nothing was run (the result stays -1).
    bool semRotas = false;
    // Runs it took: 2 when the server undid the first for a conflict with another session.
    int tentativas = 1;
};

// Runs the answer against the database. A run the server undid for a conflict with
// another session (a deadlock, a serialization failure) runs once more, unless the
// transaction is the caller's. Throws rot::Error when a statement fails or the server
// undoes the commit, after rolling back what the run began or took over.
ResultadoImportacao importaRetorno(
    Database& db, const RetornoLido& lido, const ParametrosImportacao& parametros);

inline constexpr const char* kArquivoVisilog = "WSVisilog.txt";
inline constexpr const char* kArquivoRavex = "Retorno Integração RAVEX";

// The import of the Ravex routes, one route at a time, for the trip-monitoring engine
// (console/ImportacaoRota.h): each route a run of its own, its orders each on their own,
// inside the engine's transaction. Remembers the runs it wrote and what it rejected, so
// the batch tool can print them.
class ImportacaoRotaRavex : public ImportacaoRota
{
public:
    ImportacaoRotaRavex(Database& db, qlonglong empresa);

    qlonglong veiculo(const QString& placa) override;
    void registraVeiculoNaoCadastrado(qlonglong romaneio, const QString& placa) override;
    RotaGravada importa(const RotaRetorno& rota) override;

    // Every route imported so far, in order, and each order it rejected (as
    // inconsistencies that are not stored: Ravex keeps only the integration log).
    const QList<RotaGravada>& rotas() const { return rotas_; }
    const QList<Inconsistencia>& rejeitados() const { return rejeitados_; }

private:
    Database& db_;
    qlonglong empresa_;
    QList<RotaGravada> rotas_;
    QList<Inconsistencia> rejeitados_;
};

} // namespace rot::retorno
