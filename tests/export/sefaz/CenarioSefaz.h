#pragma once
// The registration check's ground: the console's small registry (company 1 current, its
// document-manager settings pointing at the service simulator), customers of each kind,
// and the replies the simulated registry gives for them.
#include "common/ModeloGrade.h"
#include "support/servicos/SimuladorServicos.h"
#include "support/TestDatabase.h"

#include <memory>
#include <QByteArray>
#include <QList>

namespace rot::test
{

// Customers of the scenario (all in SP): companies 20 to 25, a person 26.
struct ClienteSefaz {
    qlonglong codigo;
    const char* cgc;
    const char* inscricao;
    const char* tipoPessoa = "J";
};
inline constexpr ClienteSefaz kClientesSefaz[] = {
    { 20, "20.000.000/0001-20", "110.000.020" },
    { 21, "21.000.000/0001-21", "110.000.021" },
    { 22, "22.000.000/0001-22", "110.000.022" },
    { 23, "23.000.000/0001-23", "110.000.023" },
    { 24, "24.000.000/0001-24", "110.000.024" },
    { 25, "25.000.000/0001-25", "110.000.025" },
    { 26, "123.456.789-09", nullptr, "F" },
};

// A registry reply: cStat with one infCad block per (IE, cSit) pair.
QByteArray respostaCadastro(const QString& cStat, const QList<std::pair<QString, QString>>& registros = {},
    const QString& xNome = QStringLiteral("CLIENTE TESTE"));
// The digits of a CNPJ.
QString digitos(const char* cgc);

class SefazTest : public DatabaseTest
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static SimuladorServicos& simulador() { return *simulador_; }
    // An order of customer `cliente`, dated today; category 1 asks for the check,
    // category 2 does not.
    qlonglong pedidoDe(qlonglong numero, qlonglong cliente, int categoria = 1);
    // The pending list of today, every row ticked.
    std::unique_ptr<ModeloGrade> pendentesMarcados();
    QVariant sintegra(qlonglong pedido);
    qlonglong contagem(const QString& sql);

private:
    static std::unique_ptr<SimuladorServicos> simulador_;
};

} // namespace rot::test
