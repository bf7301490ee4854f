#pragma once
// The mechanics every remessa writer shares: the folder, the date-stamped name that
// never replaces an existing file, the text in the planners' code page with CR LF, and
// a file that appears whole or not at all.
#include "common/db/Database.h"

#include <QByteArray>
#include <QString>

namespace rot {

// Creates the folder and any missing parent. Throws rot::Error with the system's text.
void criaPastaRemessa(const QString& pasta);

// `base`-dd-mm-yyyy.txt in the folder, with the server's date; when that file exists,
// `base`-dd-mm-yyyy_1.txt, _2 and so on: the first name not taken (the date is read
// again for each try).
QString proximoNomeRemessa(Database& db, const QString& pasta, const QString& base);

// The lines of one file, held until the file is published.
class TextoRemessa {
public:
    // Appends the line in Windows-1252 followed by CR LF.
    void linha(const QString& texto);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Publishes under `caminho`, or under the next free name of the same base when another
// file took it meanwhile; returns the name used.
QString publicaRemessa(Database& db, const QString& pasta, const QString& base, const QString& caminho,
                       const QByteArray& bytes);

} // namespace rot
