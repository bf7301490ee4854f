#pragma once
// The registration check before an export: every ticked order whose category asks for it
// has its customer consulted at the state tax registry; a customer not enabled there
// blocks the order (unticked, marked blocked in the database, recorded in the customer's
// histories). Each order gets one outcome row for the user to read.
#include "common/LinhasGrade.h"

#include <functional>
#include <QList>
#include <QString>

namespace rot
{
class Database;
class ModeloGrade;
} // namespace rot

namespace rot::sefaz
{

class TF_SEFAZ;

// One outcome row: PEDIDO, CLIENTE, SITUACAO, BLOQUEADO and the row's colour (COR:
// "Green", "Red" or "clBlack").
struct ResultadoSefaz {
    qlonglong pedido = 0;
    QString cliente;
    QString situacao;
    QString bloqueado;
    QString cor;
    // Why the order could not be checked (a failed consultation, the registry's status
    // that is no answer as "code - reason", the error row); empty otherwise.
    QString motivo;
};

inline constexpr const char* kErroNaConsulta = "***ERRO NA CONSULTA A SEFAZ***";
inline constexpr const char* kNaoConsultado = "NAO CONSULTADO";

// The console's order list as the check sees it: every row with its SELECIONADO tick,
// and the way to untick one in memory.
struct PedidosSefaz {
    LinhasGrade linhas;
    std::function<void(int linha)> desmarca;
};

// Every row of a list in its own order (as the check walks the console's list), unticked
// through the list's model.
PedidosSefaz pedidosDoModelo(ModeloGrade& modelo);

// Who follows the check (the dialog's label, bar and grid); every member optional.
struct AcompanhamentoSefaz {
    std::function<void(int total)> inicia;
    std::function<void(int posicao)> avanca;
    std::function<void(const QString& texto)> consultando;
    std::function<void(const ResultadoSefaz&)> resultado;
};

// A ticked row whose category asks for the check.
bool ExistePedidoParaConsulta(const LinhasGrade& linhas);

// The check proper; returns the outcome rows in the list's order. The customers are asked
// for together (TF_SEFAZ::simultaneas at a time, within TF_SEFAZ::tempoTotalMs in all),
// and each answer is applied in the list's order. An order whose check fails midway
// writes nothing and stays ticked (its row says so).
QList<ResultadoSefaz> consultarDadosSefaz(Database& db, TF_SEFAZ& sefaz, const PedidosSefaz& pedidos,
    const AcompanhamentoSefaz& acompanhamento = {});

} // namespace rot::sefaz
