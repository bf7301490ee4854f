#pragma once
// The monitoring engine's ground: company 1 of the console's small registry with a
// manifest (500), the three APIs of the engine pointing at one service simulator, and
// the installation's credentials known to both sides. Every secret of the scenario is
// listed, so a test can look for them in whatever the engine wrote.
#include "common/InteracaoRoteirizada.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/SaidaLog.h"
#include "support/servicos/SimuladorServicos.h"
#include "support/TestDatabase.h"

#include <memory>
#include <QDateTime>
#include <QStringList>

namespace rot::test
{

inline constexpr qlonglong kApiRavex = 1;
inline constexpr qlonglong kApiTrafegus = 2;
inline constexpr qlonglong kApiPathfind = 3;
inline constexpr qlonglong kRomaneio = 500;

// Secrets of the scenario: the Ravex account's password, the APIs' passwords.
inline const QString kSenhaContaRavex = QStringLiteral("Conta#Ravex-Secreta");
inline const QString kSenhaApiRavex = QStringLiteral("api-ravex-senha-9");
inline const QString kSenhaTrafegus = QStringLiteral("trafegus-senha-7");
inline const QString kUuidPathfind = QStringLiteral("3f2b8c1e-6d4a-4f0e-9b7a-2c5d8e1f4a90");
inline const QString kAplicacaoTrafegus = QStringLiteral("321");

class MonitoramentoTest : public DatabaseTest
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static SimuladorServicos& simulador() { return *simulador_; }
    // The simulator back to its start, with the scenario's accounts.
    static void reiniciaSimulador();

    // Company 1's monitoring family ("P", "T", "X" or anything) with every API id set.
    void defineLayout(const QVariant& letra);
    // An engine for company 1 and manifest 500, FormShow already run.
    monitoring::MonitoramentoViagens& motor(const QVariant& layout);
    // A resource row of an API; its pointer as given (dd/mm/yyyy hh:mm:ss).
    void insereRecurso(
        qlonglong api, const QString& nome, const QString& caminho, const QVariant& ponteiro = {});
    void defineStatusRomaneio(const QVariant& status);

    qlonglong contagem(const QString& sql);
    // Every log row, oldest first: identificador, chave, situacao, json_envio,
    // json_retorno, mensagem_retorno, resolve_integracao, recurso (upper case), timestamp_log.
    Result linhasLog();
    // The secrets of the scenario plus the tokens the simulator gave out.
    QStringList segredos() const;
    // Every place a secret could leak: log rows, progress lines, messages.
    QString tudoQueFoiEscrito();

    monitoring::SaidaGravada saida;
    InteracaoRoteirizada interacao;
    std::unique_ptr<monitoring::MonitoramentoViagens> motor_;

private:
    static std::unique_ptr<SimuladorServicos> simulador_;
};

// The texts of the progress lines of one colour.
QStringList linhas(const monitoring::SaidaGravada& saida, monitoring::CorLog cor);

} // namespace rot::test
