#pragma once
// "Gerar Carga": the company's master data written for its route planner on demand:
// the products of the ticked groups, the ticked vehicles, and the customers that had
// orders in a period. Each writes the planner's remessa file at once.
#include "common/LinhasGrade.h"
#include "console/Layout.h"
#include "export/RemessaArquivos.h"

#include <functional>
#include <QDate>

namespace rot
{

class Database;
class Interacao;

struct ParametrosCarga {
    qlonglong empresa = 0;
    Layout layout;
    QString pasta; // the company's export folder
    // The vehicles of a planner fed through the trip-monitoring engine (the ticked rows,
    // CODIGO), sent by whoever has the engine; none: not available here.
    std::function<void(const LinhasGrade& veiculos)> envioMonitoramento = {};
};

// Products of the ticked product-group rows (CODIGO_FAMILIA, CODIGO_GRUPO). A declined
// question returns an unsuccessful result; no ticked row ends in Interacao::recusa.
ResultadoRemessa cargaProdutos(
    Database& db, Interacao& ui, const ParametrosCarga& p, const LinhasGrade& marcadas);
// The ticked vehicle rows (CODIGO), likewise; a planner fed through the trip-monitoring
// engine gets them one by one from envioMonitoramento instead of a file (no file result).
ResultadoRemessa cargaVeiculos(
    Database& db, Interacao& ui, const ParametrosCarga& p, const LinhasGrade& marcadas);
// Every customer of the company's orders of the period, one line per delivery place.
ResultadoRemessa cargaClientes(
    Database& db, Interacao& ui, const ParametrosCarga& p, const QDate& dataInicial, const QDate& dataFinal);

} // namespace rot
