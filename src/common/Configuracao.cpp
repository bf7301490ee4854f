#include "common/Configuracao.h"

#include <QSettings>
#include <QStandardPaths>

namespace rot
{

QString configuracao(const QString& nome, const QString& padrao)
{
    const QByteArray variavel = "ROT_" + nome.toUpper().toLatin1();
    if (qEnvironmentVariableIsSet(variavel.constData()))
        return qEnvironmentVariable(variavel.constData());
    QString arquivo = qEnvironmentVariable("ROT_CONFIG");
    if (arquivo.isEmpty())
        arquivo = QStandardPaths::locate(
            QStandardPaths::GenericConfigLocation, QStringLiteral("roteirizacao.ini"));
    if (arquivo.isEmpty())
        return padrao;
    const QSettings settings(arquivo, QSettings::IniFormat);
    return settings.value(nome, padrao).toString();
}

QString ravexUsuario()
{
    return configuracao(QStringLiteral("ravex_usuario"));
}
QString ravexSenha()
{
    return configuracao(QStringLiteral("ravex_senha"));
}
QString trafegusAplicacao()
{
    return configuracao(QStringLiteral("trafegus_aplicacao"));
}

} // namespace rot
