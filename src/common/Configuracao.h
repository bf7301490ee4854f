#pragma once
// Installation settings: environment variables ROT_<NAME> first, then the settings
// file: ROT_CONFIG, else roteirizacao.ini in the user's configuration folder, else the
// system's (/etc/roteirizacao/roteirizacao.ini when installed under /usr).
// Secrets live here, never in code, and are never logged.
#include <QString>
#include <QVariant>

namespace rot
{

QString configuracao(const QString& nome, const QString& padrao = {});

// The settings file configuracao() reads; empty when there is none.
QString arquivoConfiguracao();

// Trip-monitoring services: the Ravex account a token is asked with (its login, an
// e-mail address, and its password), and the Trafegus application code every Trafegus
// call carries (X-App-Trafegus).
QString ravexUsuario(); // ravex_usuario
QString ravexSenha(); // ravex_senha
QString trafegusAplicacao(); // trafegus_aplicacao

} // namespace rot
