#include "common/Configuracao.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace rot
{

QString arquivoConfiguracao()
{
    if (QString arquivo = qEnvironmentVariable("ROT_CONFIG"); !arquivo.isEmpty())
        return arquivo;
    const QString doUsuario
        = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("roteirizacao.ini"));
    if (!doUsuario.isEmpty())
        return doUsuario;
    // The installation's file, for the service's user and everyone without a file of their own.
    const QString doSistema = QStringLiteral(ROT_CONFIG_SISTEMA);
    return QFileInfo::exists(doSistema) ? doSistema : QString();
}

QString configuracao(const QString& nome, const QString& padrao)
{
    const QByteArray variavel = "ROT_" + nome.toUpper().toLatin1();
    if (qEnvironmentVariableIsSet(variavel.constData()))
        return qEnvironmentVariable(variavel.constData());
    const QString arquivo = arquivoConfiguracao();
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
