#pragma once
// What a registration check leaves in the customer's and the order's records.
#include <QString>

namespace rot
{
class Database;
}

namespace rot::sefaz
{

inline constexpr const char* kHistoricoConsulta = "Consulta Automática Sefaz";
inline constexpr const char* kHistoricoSemConexao = "Não foi possível efetuar a consulta na Sefaz no momento "
                                                    "da Expedição por problemas com conexão na Internet.";

// An occurrence of the customer (automatic consultation, type "Z"); a non-empty reply is
// kept as its file, named after the customer's CNPJ and today's date.
void GravaOcorrenciaCliente(
    Database& db, qlonglong cliente, const QString& cgc, const QString& historico, const QString& resposta);
// The customer blocked for being inactive at the registry.
void GravaBloqueioCliente(Database& db, qlonglong cliente);
// The order's registration state: "H" enabled, "N" not consulted, "B" blocked.
void AtualizaSituacaoSintegra(Database& db, qlonglong pedido, const QString& situacao);

} // namespace rot::sefaz
