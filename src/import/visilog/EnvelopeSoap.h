#pragma once
// SOAP 1.1 envelopes in the document/literal style ASMX services speak: a call is the
// operation's element in the service's namespace with one child element per argument,
// all texts; the answer is <operation>Response/<operation>Result, or a soap:Fault.
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace rot::soap
{

using Argumentos = QList<std::pair<QString, QString>>;

// The request body, UTF-8, arguments in the given order.
QByteArray montaEnvelope(const QString& espacoNomes, const QString& operacao, const Argumentos& argumentos);

// The text of <operacao>Result. Throws rot::Error with the fault's text for a soap:Fault,
// and for a reply that is not such an envelope. A document type declaration is never
// read: a reply carrying one is refused (no entity of any kind is expanded).
QString leResultado(const QString& espacoNomes, const QString& operacao, const QByteArray& resposta);

} // namespace rot::soap
