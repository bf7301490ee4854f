#pragma once
// One send of an order or of a manifest at a time, across sessions and workstations: a
// session-level advisory lock of the database, taken without waiting and given back when
// the send ends (also on an abort). A second send of the same record is refused instead
// of registering it twice at the other side.
#include <QString>

namespace rot
{
class Database;
}

namespace rot::monitoring
{

enum class RegistroEnviado { Pedido, Romaneio };

class TravaEnvio
{
public:
    TravaEnvio(Database& db, RegistroEnviado tipo, qlonglong chave);
    ~TravaEnvio();
    TravaEnvio(const TravaEnvio&) = delete;
    TravaEnvio& operator=(const TravaEnvio&) = delete;
    // False when another session is sending the same record.
    bool obtida() const { return obtida_; }

private:
    Database& db_;
    QString tipo_;
    qlonglong chave_;
    bool obtida_ = false;
};

} // namespace rot::monitoring
