#include "export/ArquivoRemessa.h"

#include "common/Error.h"
#include "common/Funcoes.h"
#include "common/planilha/ArquivoTemporario.h"
#include "export/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace rot {

namespace {

const QString contexto = QStringLiteral("arquivo de remessa");

QString textoDoSistema(int codigo) { return QString::fromLocal8Bit(std::strerror(codigo)); }

void gravaTemporario(const QString& temporario, const QString& caminho, const QByteArray& bytes)
{
    QFile arquivo(temporario);
    const auto falha = [&](const QString& motivo) {
        return Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, motivo), contexto);
    };
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw falha(arquivo.errorString());
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush())
        throw falha(arquivo.errorString());
    // On disk before it gets its name, so a crash never leaves a short file behind it.
    if (::fsync(arquivo.handle()) != 0)
        throw falha(textoDoSistema(errno));
}

} // namespace

void criaPastaRemessa(const QString& pasta)
{
    if (pasta.trimmed().isEmpty())
        throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\": %2").arg(pasta, textoDoSistema(ENOENT)),
                    contexto);
    std::error_code erro;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(pasta).toStdString()), erro);
    if (erro)
        throw Error(QStringLiteral("Não foi possível criar a pasta %1: %2")
                        .arg(pasta, QString::fromLocal8Bit(erro.message().c_str())),
                    contexto);
}

QString proximoNomeRemessa(Database& db, const QString& pasta, const QString& base)
{
    const QDir dir(pasta);
    for (int sufixo = 0;; ++sufixo) {
        const QString data = DataHoraServidor(db).date().toString(QStringLiteral("dd-MM-yyyy"));
        const QString nome = base + u'-' + data + (sufixo > 0 ? u'_' + QString::number(sufixo) : QString())
            + QStringLiteral(".txt");
        const QString caminho = dir.filePath(nome);
        if (!QFileInfo(caminho).exists() && !QFileInfo(caminho).isSymLink())
            return caminho;
    }
}

void TextoRemessa::linha(const QString& texto)
{
    bytes_ += ParaWindows1252(texto);
    bytes_ += "\r\n";
}

bool publicaSemSobrescrever(const QString& caminho, const QByteArray& bytes)
{
    ArquivoTemporario temporario(caminho); // removed on every path but a rename
    gravaTemporario(temporario.caminho(), caminho, bytes);
    // A hard link takes the name only while it is free.
    if (::link(QFile::encodeName(temporario.caminho()).constData(), QFile::encodeName(caminho).constData()) == 0)
        return true;
    const int codigo = errno;
    if (codigo == EEXIST)
        return false;
    if (codigo == EPERM || codigo == EOPNOTSUPP || codigo == ENOSYS || codigo == EMLINK) {
        // A file system without hard links: rename, after checking the name once more.
        if (QFileInfo::exists(caminho))
            return false;
        temporario.confirma();
        return true;
    }
    throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, textoDoSistema(codigo)),
                contexto);
}

QString publicaRemessa(Database& db, const QString& pasta, const QString& base, const QString& caminho,
                       const QByteArray& bytes)
{
    QString nome = caminho;
    while (!publicaSemSobrescrever(nome, bytes))
        nome = proximoNomeRemessa(db, pasta, base);
    return nome;
}

} // namespace rot
