#pragma once
// "Gerar": the ticked orders of the pending or the sent list handed to the company's
// route planner in the planner's format, then recorded as sent. A preview runs the same
// code up to the point of publishing and shows what the run would write, with nothing
// written, recorded or sent.
//
// A run's files are published together, only once every writer of the run succeeded,
// and its orders are recorded only then: the orders in the files are exactly the orders
// recorded, both taken from the same rows (the ticked rows the grid shows, in its order).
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
    // The console's search, run once the orders are recorded.
    std::function<void()> aoRegistrar;
};

struct ArquivoGerado {
    QString caminho;
    QByteArray conteudo;
};

enum class DesfechoExportacao {
    Recusada, // the user answered No
    NadaMarcado, // a planner that says nothing when no order is ticked
    Falhou, // a writer failed: nothing published, nothing recorded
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

// Refused preconditions (no export folder, no ticked order) end in Interacao::recusa.
ResultadoExportacao exportaPedidos(
    Database& db, Interacao& ui, const ParametrosExportacao& parametros, const LinhasGrade& marcadas);

inline constexpr const char* kConfirmaPendentes
    = "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?";
inline constexpr const char* kConfirmaEnviados
    = "Confima a geração dos Arquivos de Remessa para os pedidos selecionados?";
inline constexpr const char* kNadaRegistrado
    = "Nenhum arquivo foi gravado e nenhum pedido foi registrado como enviado.";

} // namespace rot
