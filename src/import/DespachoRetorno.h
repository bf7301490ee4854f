#pragma once
// The one dispatch of "Processar Retorno" by the company's planner, for the window and
// the batch tool alike: where the routes come from (a return file, Visilog's route
// service or a reply kept in a file, Ravex's API through the trip-monitoring engine),
// which reader and rules read them, which importer runs them, and the run. What differs
// between the window and the batch tool (how the file is chosen, the period asked of
// Visilog, how the engine is reached) comes from the caller as steps; the questions
// before it (the confirmation, the company) are the caller's too.
#include "common/db/Database.h"
#include "common/Interacao.h"
#include "console/ImportacaoRota.h"
#include "console/Layout.h"
#include "import/ImportadorArquivo.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QString>

namespace rot::retorno
{

// What the company's parameter row says about its return.
struct PlanoRetorno {
    ImportacaoRetorno origem = ImportacaoRetorno::Nenhuma;
    // The reader and the rules: Roadnet, PathFind (its monitoring layout when the company
    // uses trip monitoring with the PathFind API family, "P"), Visilog, Ravex.
    TipoRetorno tipo = TipoRetorno::Roadnet;
    qlonglong idTipoDespesaPedagio = 0; // ID_TIPO_DESPESA_PEDAGIO, null counted as 0
};
PlanoRetorno planoRetorno(const Result& parametros);

// The importer of a plan whose routes come as a file or a reply (Roadnet, PathFind with
// its stop layout, Visilog), the toll expense type set; null for Ravex and for planners
// without a return.
std::unique_ptr<ImportadorArquivoRetorno> importadorDoPlano(
    Database& db, Interacao& ui, const PlanoRetorno& plano);

// A file to import: the window's question (with its "Simular"), the batch tool's --arquivo.
struct ArquivoEscolhido {
    QString caminho;
    bool ensaio = false;
};

// What the caller supplies; a step left unset is a source the caller does not offer.
struct EtapasRetorno {
    // The return file (Visilog: a reply kept in a file); nothing when none was chosen,
    // and then nothing happens.
    std::function<std::optional<ArquivoEscolhido>()> arquivo;
    // Visilog: the reply of the route service for the period (BuscaRotasVisilog).
    // Preferred to `arquivo` when set.
    std::function<QString()> rotasVisilog;
    bool ensaio = false; // a dry run of Visilog's reply
    // A return file a standing run already imported: whether to import it again. Unset:
    // the importer asks the user.
    std::function<bool(const ImportacaoAnterior&)> repetido;
    // Ravex 2.0: the engine's return, handed the import of its routes; true when every
    // route of the window was imported with every order.
    std::function<bool(ImportacaoRota&)> retornoRavex;
};

struct DesfechoRetorno {
    PlanoRetorno plano;
    bool executado = false; // a run happened (a file chosen, a reply fetched, the engine run)
    qlonglong resultado = -1; // files and Visilog: the importer's contract (id, 0, -1)
    // Files and Visilog: the importer of the run, with what it found (its window's list).
    std::unique_ptr<ImportadorArquivoRetorno> importador;
    // Ravex: whether the engine imported every route and order of its window, the runs
    // it committed (one per route) and the orders it left out.
    bool ravexConcluido = false;
    QList<qlonglong> execucoesRavex;
    QList<Inconsistencia> rejeitadosRavex;

    // Nothing to import: Visilog answered "[]" (the importer said so).
    bool semRotas() const { return importador && importador->resultado().semRotas; }
};

// The dispatch: by the company's plan, the file asked for and imported, Visilog's reply
// fetched and imported, or the engine run with the import's writer of its routes. The
// importers give their closing messages through `ui`. A planner without a return, or a
// source the caller does not offer, runs nothing. Throws what fetching Visilog's reply
// throws.
DesfechoRetorno processaRetorno(
    Database& db, Interacao& ui, qlonglong empresa, const Result& parametros, const EtapasRetorno& etapas);

} // namespace rot::retorno
