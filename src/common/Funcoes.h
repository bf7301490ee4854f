#pragma once
// The shared database helpers every window uses. Each runs one short statement on
// the given connection and copies the result out.
#include "common/db/Database.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace rot
{

QDateTime DataHoraServidor(Database& db);
// The ERP's user (its USER): the login, also after the connection took on the
// application role.
QString UsuarioBanco(Database& db);
// The company the connection is set to.
QVariant EmpresaCorrente(Database& db);
// "<Todas>" for 0 or below; the company's name in upper case; empty when unknown.
QString NomeEmpresa(Database& db, qlonglong empresa);
// One column of the global configuration; null when the table is empty.
// `coluna` must be a fixed name from the code.
QVariant LeConfiguracaoGlobal(Database& db, const QString& coluna);
// First field of `coluna` in the row of `tabela` whose `chave` equals `valor` (bound as
// text), with an optional extra condition written from fixed column names; outside
// values in that condition are named parameters bound through `parametros`.
QVariant BuscaValor(Database& db, const QString& tabela, const QString& coluna, const QString& chave,
    const QVariant& valor, const QString& condicao = {}, const Params& parametros = {});
// The next value of a sequence; "Sequence <name> não existe!" when it cannot be drawn.
qlonglong ProximoSequencial(Database& db, const QString& sequencia);

// Key lists handed to SQL through NORAX.CLAUSULA_IN.
void LimpaClausulaIn(Database& db, int chave);
// Numbers go to NUMERO, dates to DATA, texts to CARACTER; anything else raises
// "Tipo de dado inválido!" before anything is written.
void InsereClausulaIn(Database& db, int chave, const QVariant& valor);

// The statement BuscaValor sends (exposed for the line-count rule).
QString BuscaValorSql(
    const QString& tabela, const QString& coluna, const QString& chave, const QString& condicao);

} // namespace rot
