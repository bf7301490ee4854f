#include "export/ArquivoRemessa.h"

#include "common/Error.h"
#include "common/Funcoes.h"
#include "common/PublicacaoArquivo.h"
#include "common/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace rot
{

namespace
{

const QString contexto = QStringLiteral("arquivo de remessa");

QString textoDoSistema(int codigo)
{
    return QString::fromLocal8Bit(std::strerror(codigo));
}

} // namespace

void criaPastaRemessa(const QString& pasta)
{
    if (pasta.trimmed().isEmpty())
        throw Error(
            QStringLiteral("Não foi possível criar a pasta \"%1\": %2").arg(pasta, textoDoSistema(ENOENT)),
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

QString publicaRemessa(
    Database& db, const QString& pasta, const QString& base, const QString& caminho, const QByteArray& bytes)
{
    QString nome = caminho;
    while (!publicaSemSobrescrever(nome, bytes))
        nome = proximoNomeRemessa(db, pasta, base);
    return nome;
}

void LoteRemessa::publica(Database& db)
{
    QStringList publicados;
    try {
        for (Arquivo& a : arquivos_) {
            criaPastaRemessa(a.pasta);
            const QString nome = publicaRemessa(db, a.pasta, a.base, a.caminho, a.bytes);
            if (nome != a.caminho)
                renomeados_.append({ a.caminho, nome });
            a.caminho = nome;
            publicados.append(nome);
        }
    } catch (...) {
        for (const QString& nome : publicados)
            QFile::remove(nome);
        throw;
    }
}

QString LoteRemessa::nomeFinal(const QString& caminho) const
{
    for (const auto& [antes, depois] : renomeados_)
        if (antes == caminho)
            return depois;
    return caminho;
}

QString DestinoRemessa::proximoNome(Database& db, const QString& base) const
{
    if (!lote_)
        criaPastaRemessa(pasta_);
    return proximoNomeRemessa(db, pasta_, base);
}

QString DestinoRemessa::publica(
    Database& db, const QString& base, const QString& caminho, const QByteArray& bytes) const
{
    if (!lote_)
        return publicaRemessa(db, pasta_, base, caminho, bytes);
    lote_->adiciona({ pasta_, base, caminho, bytes });
    return caminho;
}

void DestinoRemessa::desfaz(const QString& caminho) const
{
    if (!lote_)
        QFile::remove(caminho);
}

} // namespace rot
