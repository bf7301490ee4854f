#pragma once
// The imported runs of a company ("Roteirizados"): the list of a period, a run's
// romaneios and orders as they are now, the run's stored return file, and the undo of a
// run with what it will do shown first. The undo itself belongs to the ERP
// (pkg_romaneio): this system asks for it and reads the outcome from the run's row.
#include "common/db/Database.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace rot
{
class Interacao;
}

namespace rot::retorno
{

// Layout of Ravex 2.0: its runs are undone by the monitoring engine, never from here.
inline constexpr int kLayoutRavex = 4;

struct FiltroRetornos {
    qlonglong empresa = 0;
    QDate dataInicial; // days, both ends included; the time of the import does not count
    QDate dataFinal;
};

// qryRetorno: CODIGO_EMPRESA, ID_RETORNO_ROTEIRIZADOR, DATA_IMPORTACAO, SITUACAODESC
// ("Pendente", "Finalizado" or null), SITUACAO, ARQUIVO, NOME_ARQUIVO, INCONSISTENCIAS,
// ordered by the run.
Result abreRetornos(Database& db, const FiltroRetornos& filtro);

// qryRomaneios: the romaneios the run's orders are in now (an order moved to another
// romaneio after the import shows under that one), with departure, Ravex id, plate,
// model and owner; ordered by romaneio.
Result abreRomaneiosRetorno(Database& db, qlonglong idRetorno);
// qryPedidos: the run's orders with issue date, value, loading order, current romaneio,
// Ravex id and customer; ordered by order.
Result abrePedidosRetorno(Database& db, qlonglong idRetorno);

// The company's LAYOUT_EXPORTACAO_DADOS (0 without parameters).
int layoutDaEmpresa(Database& db, qlonglong empresa);

// --- the stored return file ---

struct ArquivoRetorno {
    QString nome; // NOME_ARQUIVO as stored
    QByteArray bytes; // ARQUIVO
};
// ARQUIVO and NOME_ARQUIVO of a run; nothing when the run has no stored file (null or
// empty) or does not exist.
std::optional<ArquivoRetorno> leArquivoRetorno(Database& db, qlonglong idRetorno);
// The stored name reduced to its last component (either slash), so that a name read from
// the database never leads the file out of its folder; "retorno_<id>" when nothing is left.
QString nomeSeguroArquivo(const QString& nomeArquivo, qlonglong idRetorno);
// Writes the file under its safe name in the user's private temporary folder (replacing a
// file of that name, readable by the user only) and returns the path.
QString gravaArquivoTemporario(const ArquivoRetorno& arquivo, qlonglong idRetorno);

// --- undo ---

QString perguntaDesfazer(); // "Deseja desfazer a rota importada pelo sistema?"
QString mensagemRavexNaoPermitido(); // layout 4
QString mensagemNaoDesfeita(); // the run is still there: see "Inconsistências"
QString mensagemDesfeita();

struct ResultadoChamadaDesfazer {
    bool existeAinda = true; // the run's row after the call
    QString falhaChamada; // the error of the call, when it failed (the outcome is read anyway)
    int tentativas = 1; // 2 when the server undid the first for a conflict with another session
};
// Asks the ERP to undo the run for the company the user works in, in a transaction of its
// own that first locks the run's orders in key order (as an import does), then reads
// whether the run is still there. A transaction the server undid for a conflict with
// another session (a deadlock, a serialization failure) runs once more. An error of the call itself is not
// thrown: the ERP reports a refusal through the run's INCONSISTENCIAS, and a failed call
// leaves the run where it was.
ResultadoChamadaDesfazer chamaDesfazer(Database& db, qlonglong idRetorno, qlonglong empresa);

// One effect of the undo as the ERP computes it (pkg_romaneio_desfazer_roteirizados_efeitos):
// the same code answers the preview and carries out the undo.
struct EfeitoDesfazer {
    QString tipo; // RETORNO, ROMANEIO, PEDIDO, COLUNA, DESPESA, ITEM_DESPESA, NOTA_FISCAL,
                  // CONHECIMENTO, RECUSA
    qlonglong romaneio = 0;
    qlonglong chave = 0;
    QString detalhe;
    QVariant valor; // exact decimal (expense items)
    bool operator==(const EfeitoDesfazer&) const = default;
};
struct PreviaDesfazer {
    bool existe = false; // the run exists
    bool recusada = false; // the ERP would refuse the undo (reasons in `motivos`)
    QStringList motivos;
    QString falha; // why the preview could not be computed (the user decides anyway)
    QList<EfeitoDesfazer> efeitos; // what the undo does, in the ERP's order
    // The keys of one kind of effect, in order.
    QList<qlonglong> chaves(const QString& tipo) const;
};
// Never throws: a preview that cannot be computed carries the reason in `falha`. Nothing
// is written and nothing stays locked.
PreviaDesfazer previaDesfazer(Database& db, qlonglong idRetorno, qlonglong empresa);
// The preview as lines of text, for the window's dialog and the batch tool alike.
QStringList textoPrevia(const PreviaDesfazer& previa);

enum class DesfechoDesfazer { Cancelado, RavexNaoPermitido, Desfeito, NaoDesfeito };
struct PassosDesfazer {
    // Shown before the question (the window's preview dialog, the batch tool's listing),
    // also when the preview could not be computed.
    std::function<void(const PreviaDesfazer&)> mostraPrevia;
    // Reopens the list after the call (the window's grid; nothing in batch).
    std::function<void()> reabreLista;
    // The error of the call, when it failed. The window ignores it (the run stays listed
    // and the closing message says so); the batch tool prints it.
    std::function<void(const QString&)> falhaChamada;
};
// The undo of the tab: the preview, the question, the Ravex refusal, the call, the list
// reopened and the closing message; all through the user seam.
// `empresa` is the company the user works in (the window's context, the batch tool's
// --empresa): the ERP refuses a run of another company.
DesfechoDesfazer desfazRetorno(Database& db, Interacao& ui, qlonglong idRetorno, qlonglong empresa,
    int layout, const PassosDesfazer& passos = {});

} // namespace rot::retorno
