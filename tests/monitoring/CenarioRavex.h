#pragma once
// Ravex's master data and orders on the monitoring engine's ground: the resources of the
// Ravex API, a small fleet and an order of customer 100 whose name carries quotes, a
// backslash and accents; no regional setting, so the installation's default (Brazilian
// Portuguese: the ERP's numbers read with a decimal comma).
#include "monitoring/CenarioMonitoramento.h"

#include <QJsonObject>

namespace rot::test
{

// The Ravex resources of API 1 (kApiRavex).
void recursosRavex(Database& db);

// Fleet: type 7 "Toco Baú" (6000.5 kg, 16.5 m3, no Ravex id) and 8 "VUC" (Ravex id
// "TV-8"); owner 5 (CNPJ 12.345.678/0001-90) and 6 (no document); vehicle 10 (type 7,
// owner 5, plate "ABC 1D23", tare 1234.5, axle code 05), vehicle 11 (type 7, tare
// 1500.75) and vehicle 12 (type 8, owner 6, axle code 01).
void frotaRavex(Database& db);

// Customer 100 as a Ravex reference point would carry it, and order 7001 of company 1:
// two items of product 1 (no Ravex id) and one of product 2 (Ravex id "PR-2").
inline const QString kNomeCliente = QStringLiteral("Mercado \"Bom Preço\" \\ Ação & Cia");
inline constexpr qlonglong kPedido = 7001;
void pedidoRavex(Database& db);

class RavexTest : public MonitoramentoTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An answer of the simulated Ravex to a method and path below /ravex/api.
    void responde(const QByteArray& metodo, const QString& caminho, int status, const QByteArray& corpo);
    // Ravex accepting every master-data, order and vehicle send with a fixed id, and
    // knowing no carrier: what a send from the window or the batch tool needs.
    void respondeEnviosRavex();
    // The requests Ravex received since the last call, the token requests left out.
    QList<SimuladorServicos::Requisicao> chamadas();
    // The column's value of the row whose key is `chave`.
    QVariant valor(const QString& tabela, const QString& coluna, const QString& colunaChave, qlonglong chave);

private:
    QByteArray localeAnterior_;
};

// A request body read as a JSON object (empty when it is not one).
QJsonObject corpoJson(const SimuladorServicos::Requisicao& r);

} // namespace rot::test
