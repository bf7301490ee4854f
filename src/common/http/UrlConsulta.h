#pragma once
// Values placed in a URL by the system's code are always percent-encoded, '+', '&', '='
// and non-ASCII letters included, so that no value can change the address it is put in.
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

namespace rot::http
{

using ValoresConsulta = QList<std::pair<QString, QString>>;

// The base address with the named values appended to its query, in order.
QUrl montaUrl(const QString& base, const ValoresConsulta& valores);

} // namespace rot::http
