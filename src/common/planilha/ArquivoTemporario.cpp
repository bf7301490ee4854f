#include "common/planilha/ArquivoTemporario.h"

#include "common/Error.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rot {

namespace {

const QString contexto = QStringLiteral("gravação de arquivo");

QString erroDoSistema(int codigo)
{
    return QString::fromLocal8Bit(std::strerror(codigo));
}

// Forces the bytes to disk so that the rename never exposes an empty file after a crash.
void sincroniza(const QString& temporario, const QString& caminho)
{
    const int fd = ::open(QFile::encodeName(temporario).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, erroDoSistema(errno)),
                    contexto);
    const int resultado = ::fsync(fd);
    const int codigo = errno;
    ::close(fd);
    if (resultado != 0)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, erroDoSistema(codigo)),
                    contexto);
}

} // namespace

ArquivoTemporario::ArquivoTemporario(const QString& destino)
    : destino_(destino)
{
    const QFileInfo info(destino);
    // Hidden and with a foreign extension, so a folder watcher never picks it up.
    for (int tentativa = 0; tentativa < 16; ++tentativa) {
        const QString nome = QStringLiteral(".%1.%2.tmp")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        QFile arquivo(info.dir().filePath(nome));
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            temporario_ = arquivo.fileName();
            return;
        }
        if (arquivo.exists())
            continue;
        throw Error(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(destino, arquivo.errorString()),
                    contexto);
    }
    throw Error(QStringLiteral("Não foi possível criar o arquivo %1").arg(destino), contexto);
}

ArquivoTemporario::~ArquivoTemporario()
{
    if (!confirmado_)
        QFile::remove(temporario_);
}

void ArquivoTemporario::confirma()
{
    sincroniza(temporario_, destino_);
    // rename(2) replaces the destination atomically; QFile::rename would refuse an
    // existing file and fall back to copying.
    if (std::rename(QFile::encodeName(temporario_).constData(), QFile::encodeName(destino_).constData()) != 0)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino_, erroDoSistema(errno)),
                    contexto);
    confirmado_ = true;
}

} // namespace rot
