#pragma once
// The one way files leave this system: written under a hidden temporary name in the
// destination's own folder, flushed to disk, then given their name in one step. A file
// appears whole or not at all, and a crash never leaves a short file behind a name.
//   - replacing: the destination is replaced atomically (spreadsheets the user named);
//   - never replacing: the name is taken only while it is free, so a file another user
//     or program created meanwhile is never overwritten (files the planners pick up).
#include <QByteArray>
#include <QString>

namespace rot
{

class ArquivoTemporario
{
public:
    // Reserves the temporary name next to `destino` (created empty, mode 0666 less the
    // umask, as any new file; 0600 when `privado`: only its owner reads it). Throws
    // rot::Error when the folder cannot take the file, or when `destino` names a folder, a
    // device or another special file: only a regular file is ever replaced.
    explicit ArquivoTemporario(const QString& destino, bool privado = false);
    // Removes the temporary file unless it was published.
    ~ArquivoTemporario();
    ArquivoTemporario(const ArquivoTemporario&) = delete;
    ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;

    // Where the contents are written before publishing (by this class or by a library).
    const QString& caminho() const { return temporario_; }
    // Writes the whole contents to the temporary file. Throws rot::Error on failure.
    void grava(const QByteArray& bytes);

    // Flushes the temporary file to disk and renames it over the destination (replacing
    // an existing regular file; a link or anything else there is refused). Throws
    // rot::Error on failure; the destination is then untouched.
    void confirma();
    // Flushes and gives the contents the destination's name only if no file has it.
    // False when the name is taken (nothing published); throws rot::Error on failure.
    bool confirmaSemSobrescrever();

private:
    QString destino_;
    QString temporario_;
    bool confirmado_ = false;
};

// The bytes under `caminho`, replacing an existing file atomically.
void publicaSubstituindo(const QString& caminho, const QByteArray& bytes);
// The bytes under `caminho` only if the name is free; false (nothing written) when taken.
bool publicaSemSobrescrever(const QString& caminho, const QByteArray& bytes);
// The bytes under `caminho`, replacing an existing file atomically, readable by its owner only.
void publicaPrivado(const QString& caminho, const QByteArray& bytes);

// The user's own folder under the system's temporary folder (created mode 0700): files
// opened from the database for the desktop land there, out of other users' reach. Throws
// rot::Error when the name is taken by something that is not a private folder of this user
// (another user's folder, a link, a plain file).
QString pastaTemporariaPrivada();

} // namespace rot
