#pragma once
// Manifest 500 of company 1 as a trip to send (on MonitoramentoTest's ground): vehicle,
// driver, assistant and carrier (whose name has quotes and accents), four deliveries in
// loading order (a customer with a long street and Ç/Ã/Õ in its address, one with a
// delivery place in another state, one abroad, the last one), their invoices and freight
// documents, PathFind's route and points of interest, and every Trafegus and PathFind
// resource of the APIs.
#include "common/db/Database.h"

namespace rot::test
{

inline constexpr qlonglong kMotorista = 11; // NORAX_RH.FUNCIONARIO of the driver
inline constexpr qlonglong kAjudante = 12;
inline constexpr qlonglong kVeiculo = 10; // NORAX_FRO.EQUIPAMENTO
inline const char* const kCpfMotorista = "123.456.789-09";
inline const char* const kCpfAjudante = "987.654.321-00";
inline const char* const kCnpjTransportador = "44.444.444/0001-44";
inline const char* const kPlaca = "ABC1234";

void cenarioViagem(Database& db);

} // namespace rot::test
