#pragma once
// The integration log (NORAX_MAT.INTEGRACAO_LOG): one row per logged exchange of a
// resource, and the resource's pointer (ponteiro_integracao) moved to the time of a
// successful one.
#include <QDateTime>
#include <QString>

namespace rot
{
class Database;
}

namespace rot::monitoring
{

// Kind codes of a logged exchange.
enum TipoLog : int { Inclusao = 0, Alteracao = 1, Consulta = 2, Exclusao = 3, Patch = 4 };

// "INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO", "PATCH"; empty for any other code.
QString palavraTipo(int tipo);
// The outcome text of a status code.
QString situacaoIntegracao(int status);
// 0 for a 2xx status, 1 otherwise.
int resolveIntegracao(int status);

// The text form of ponteiro_integracao and timestamp_log.
inline constexpr const char* kFormatoPonteiro = "dd/MM/yyyy HH:mm:ss";

struct EntradaLog {
    QString recurso; // resource name (matched case-insensitively)
    int tipo = Inclusao;
    QString legenda; // caption of the exchange
    QString retorno; // response text or error text, already masked
    QString envio; // request text, already masked
    QString chave;
    int status = 0;
    qlonglong api = 0;
};

// Writes the row and, for a 2xx status, moves the resource's pointer to `agora`; a failure
// leaves the pointer where it was. False, and nothing written, when the API has no
// resource of that name.
bool gravaLog(Database& db, const EntradaLog& entrada, const QDateTime& agora);

} // namespace rot::monitoring
