#include "common/PublicacaoArquivo.h"

#include "common/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rot
{

namespace
{

const QString contexto = QStringLiteral("gravação de arquivo");

QString erroDoSistema(int codigo)
{
    return QString::fromLocal8Bit(std::strerror(codigo));
}

Error falhaGravacao(const QString& caminho, const QString& motivo)
{
    return Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, motivo), contexto);
}

// Forces the bytes to disk so that a name never points at an empty file after a crash.
void sincroniza(const QString& temporario, const QString& caminho)
{
    const int fd = ::open(QFile::encodeName(temporario).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw falhaGravacao(caminho, erroDoSistema(errno));
    const int resultado = ::fsync(fd);
    const int codigo = errno;
    ::close(fd);
    if (resultado != 0)
        throw falhaGravacao(caminho, erroDoSistema(codigo));
}

// A name is only ever given to a regular file, or taken while free: a folder, a device
// (/dev/full), a pipe or, when replacing, a link under the name is refused, never replaced
// by a file. (A link stands for a taken name to the publishing that never replaces.)
void confereDestino(const QString& caminho, bool aceitaLink)
{
    struct stat st {
    };
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return; // free (or unreachable: creating the file says why)
    if (S_ISREG(st.st_mode) || (aceitaLink && S_ISLNK(st.st_mode)))
        return;
    const QString motivo = S_ISDIR(st.st_mode)       ? QStringLiteral("o destino é uma pasta")
        : S_ISLNK(st.st_mode)                        ? QStringLiteral("o destino é um link simbólico")
        : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? QStringLiteral("o destino é um dispositivo")
                                                     : QStringLiteral("o destino não é um arquivo comum");
    throw falhaGravacao(caminho, motivo + QStringLiteral("; informe o nome de um arquivo"));
}

} // namespace

ArquivoTemporario::ArquivoTemporario(const QString& destino, bool privado)
    : destino_(destino)
{
    confereDestino(destino, true);
    const QFileInfo info(destino);
    // Hidden and with a foreign extension, so a folder watcher never picks it up.
    for (int tentativa = 0; tentativa < 16; ++tentativa) {
        const QString nome = QStringLiteral(".%1.%2.tmp")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        QFile arquivo(info.dir().filePath(nome));
        const bool aberto = privado ? arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                    : arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (aberto) {
            temporario_ = arquivo.fileName();
            return;
        }
        if (arquivo.exists())
            continue;
        throw Error(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(destino, arquivo.errorString()),
            contexto);
    }
    throw Error(QStringLiteral("Não foi possível criar o arquivo %1").arg(destino), contexto);
}

ArquivoTemporario::~ArquivoTemporario()
{
    if (!confirmado_)
        QFile::remove(temporario_);
}

void ArquivoTemporario::grava(const QByteArray& bytes)
{
    QFile arquivo(temporario_);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw falhaGravacao(destino_, arquivo.errorString());
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush())
        throw falhaGravacao(destino_, arquivo.errorString());
}

void ArquivoTemporario::confirma()
{
    sincroniza(temporario_, destino_);
    confereDestino(destino_, false); // here too: the name may have changed hands meanwhile
    // rename(2) replaces the destination atomically; QFile::rename would refuse an
    // existing file and fall back to copying.
    if (std::rename(QFile::encodeName(temporario_).constData(), QFile::encodeName(destino_).constData()) != 0)
        throw falhaGravacao(destino_, erroDoSistema(errno));
    confirmado_ = true;
}

bool ArquivoTemporario::confirmaSemSobrescrever()
{
    sincroniza(temporario_, destino_);
    // A hard link takes the name only while it is free; the temporary name then goes.
    if (::link(QFile::encodeName(temporario_).constData(), QFile::encodeName(destino_).constData()) == 0)
        return true; // the destructor removes the temporary name
    const int codigo = errno;
    if (codigo == EEXIST)
        return false;
    if (codigo == EPERM || codigo == EOPNOTSUPP || codigo == ENOSYS || codigo == EMLINK) {
        // A file system without hard links: rename, after checking the name once more.
        if (QFileInfo::exists(destino_) || QFileInfo(destino_).isSymLink())
            return false;
        confirma();
        return true;
    }
    throw falhaGravacao(destino_, erroDoSistema(codigo));
}

void publicaSubstituindo(const QString& caminho, const QByteArray& bytes)
{
    ArquivoTemporario temporario(caminho);
    temporario.grava(bytes);
    temporario.confirma();
}

bool publicaSemSobrescrever(const QString& caminho, const QByteArray& bytes)
{
    ArquivoTemporario temporario(caminho); // removed on every path but a rename
    temporario.grava(bytes);
    return temporario.confirmaSemSobrescrever();
}

void publicaPrivado(const QString& caminho, const QByteArray& bytes)
{
    ArquivoTemporario temporario(caminho, true);
    temporario.grava(bytes);
    temporario.confirma();
}

QString pastaTemporariaPrivada()
{
    const QString pasta = QDir(QDir::tempPath()).filePath(QStringLiteral("roteirizacao-%1").arg(::getuid()));
    const QByteArray nome = QFile::encodeName(pasta);
    if (::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
        throw Error(QStringLiteral("Não foi possível criar a pasta %1: %2").arg(pasta, erroDoSistema(errno)),
            contexto);
    // lstat: a link planted under this name is refused, never followed.
    struct stat info {
    };
    if (::lstat(nome.constData(), &info) != 0)
        throw Error(
            QStringLiteral("Não foi possível ler a pasta %1: %2").arg(pasta, erroDoSistema(errno)), contexto);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        throw Error(
            QStringLiteral("A pasta temporária %1 não pertence a este usuário.").arg(pasta), contexto);
    if ((info.st_mode & 077) != 0 && ::chmod(nome.constData(), 0700) != 0)
        throw Error(
            QStringLiteral("Não foi possível proteger a pasta %1: %2").arg(pasta, erroDoSistema(errno)),
            contexto);
    return pasta;
}

} // namespace rot
