#include "Cenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <stdexcept>

namespace servicos
{

Cenario Cenario::carrega(const QString& pasta)
{
    const QFileInfo info(pasta);
    if (!info.isDir())
        throw std::runtime_error(
            QStringLiteral("pasta de cenário não encontrada: %1").arg(pasta).toStdString());
    Cenario c;
    c.pasta_ = info.absoluteFilePath();
    QFile arquivo(QDir(c.pasta_).filePath(QStringLiteral("cenario.json")));
    if (!arquivo.exists())
        return c;
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(arquivo.fileName(), arquivo.errorString()).toStdString());
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(arquivo.readAll(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        throw std::runtime_error(QStringLiteral("%1: não é um objeto JSON (%2, posição %3)")
                                     .arg(arquivo.fileName(), erro.errorString())
                                     .arg(erro.offset)
                                     .toStdString());
    c.json_ = doc.object();
    return c;
}

QJsonObject Cenario::secao(const QString& servico) const
{
    return json_.value(servico).toObject();
}

QString Cenario::pasta(const QString& servico) const
{
    if (pasta_.isEmpty())
        return {};
    const QString sub = QDir(pasta_).filePath(servico);
    return QFileInfo(sub).isDir() ? sub : QString();
}

} // namespace servicos
