#include "monitoring/TravaEnvio.h"

#include "common/db/Database.h"

namespace rot::monitoring
{

namespace
{

// The lock's first key names the kind of record the engine sends, the second its number.
const char* const kTenta = "SELECT pg_try_advisory_lock(hashtext(:tipo), :chave::int4)";
const char* const kSolta = "SELECT pg_advisory_unlock(hashtext(:tipo), :chave::int4)";

} // namespace

TravaEnvio::TravaEnvio(Database& db, RegistroEnviado tipo, qlonglong chave)
    : db_(db)
    , tipo_(tipo == RegistroEnviado::Pedido ? QStringLiteral("monitoramento.pedido")
                                            : QStringLiteral("monitoramento.romaneio"))
    , chave_(chave)
{
    obtida_ = db_.scalar(QString::fromLatin1(kTenta), { { "tipo", tipo_ }, { "chave", chave_ } }).toBool();
}

TravaEnvio::~TravaEnvio()
{
    if (!obtida_)
        return;
    try {
        db_.scalar(QString::fromLatin1(kSolta), { { "tipo", tipo_ }, { "chave", chave_ } });
    } catch (...) {
        // A lost connection has given the lock back already.
    }
}

} // namespace rot::monitoring
