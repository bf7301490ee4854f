#pragma once
// Secrets of the monitoring services never reach a log in the clear: the log table, the
// progress log and the batch tool's output all take texts through here.
#include <QString>
#include <QStringList>

namespace rot::monitoring
{

// The text with secret-named JSON, form and XML fields masked (the common rule, which
// knows PathFind's "uuid"), and every known secret value
// (passwords, tokens) replaced by "****" wherever it appears. A JSON text with nothing
// to mask comes back exactly as it was.
QString mascaraLog(const QString& texto, const QStringList& segredos);

} // namespace rot::monitoring
