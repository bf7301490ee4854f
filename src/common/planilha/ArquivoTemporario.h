#pragma once
// A file that appears whole or not at all: written under a hidden temporary name in the
// destination's own folder, then renamed over the destination in one step.
#include <QString>

namespace rot {

class ArquivoTemporario {
public:
    // Reserves the temporary name next to `destino` (created empty, mode 0666 less the
    // umask, as any new file). Throws rot::Error when the folder cannot take the file.
    explicit ArquivoTemporario(const QString& destino);
    // Removes the temporary file unless confirma() succeeded.
    ~ArquivoTemporario();
    ArquivoTemporario(const ArquivoTemporario&) = delete;
    ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;

    const QString& caminho() const { return temporario_; }
    // Flushes the temporary file to disk and renames it over the destination (replacing
    // an existing file). Throws rot::Error on failure; the destination is then untouched.
    void confirma();

private:
    QString destino_;
    QString temporario_;
    bool confirmado_ = false;
};

} // namespace rot
