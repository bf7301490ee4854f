#pragma once
// Installation settings: environment variables ROT_<NAME> first, then the settings
// file (ROT_CONFIG, or roteirizacao.ini in the user's configuration folder).
// Secrets live here, never in code, and are never logged.
#include <QString>
#include <QVariant>

namespace rot {

QString configuracao(const QString& nome, const QString& padrao = {});

} // namespace rot
