#include "import/ArquivoRetorno.h"

#include "common/Error.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace rot::retorno
{

namespace
{

// Far longer than any line of a return file: a longer first line is not checked alone.
constexpr qint64 kPrimeiraLinha = 64 * 1024;
constexpr qint64 kParte = 1024 * 1024;

[[noreturn]] void acimaDoLimite(const QString& caminho)
{
    throw Error(QStringLiteral("o arquivo %1 passa do limite de 64 MB de um arquivo de retorno.")
                    .arg(QFileInfo(caminho).fileName()));
}

[[noreturn]] void falhaLeitura(const QString& caminho, const QFile& arquivo)
{
    throw Error(QStringLiteral("não foi possível ler o arquivo %1 (%2)").arg(caminho, arquivo.errorString()));
}

} // namespace

QByteArray leArquivoRetorno(
    const QString& caminho, const std::function<void(const QByteArray&)>& confereInicio)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("não foi possível abrir o arquivo %1 (%2)").arg(caminho, arquivo.errorString()));
    if (arquivo.size() > kLimiteArquivoRetorno)
        acimaDoLimite(caminho);

    QByteArray bytes = arquivo.readLine(kPrimeiraLinha);
    if (arquivo.error() != QFileDevice::NoError)
        falhaLeitura(caminho, arquivo);
    const bool linhaInteira = bytes.endsWith('\n') || qint64(bytes.size()) < kPrimeiraLinha - 1;
    if (confereInicio && linhaInteira)
        confereInicio(bytes);

    for (;;) {
        const QByteArray parte = arquivo.read(std::min(kParte, kLimiteArquivoRetorno + 1 - bytes.size()));
        if (parte.isEmpty()) {
            if (arquivo.error() != QFileDevice::NoError)
                falhaLeitura(caminho, arquivo);
            break;
        }
        bytes += parte;
        if (bytes.size() > kLimiteArquivoRetorno)
            acimaDoLimite(caminho);
    }
    return bytes;
}

} // namespace rot::retorno
