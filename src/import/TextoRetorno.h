#pragma once
// Reading the planners' return files: Windows-1252 bytes to lines, and the fields of
// a line as numbers with "." as the decimal separator whatever the user's locale. Every
// failure names the line (counted from 1) and the field, so the user can find it.
#include "common/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace rot::retorno
{

// The file's lines without their ends (CR LF, or a bare LF); a last line end does not
// open an empty line after it. Bytes are read as Windows-1252 (common/Windows1252.h).
QStringList linhasDoArquivo(const QByteArray& bytes);

// A decimal number written with "."; rot::Error naming line and field otherwise
// (an empty field included).
Decimal decimalDoCampo(const QString& texto, int linha, const QString& campo);
// A whole number (an order, a customer, a count): digits with an optional sign.
qlonglong inteiroDoCampo(const QString& texto, int linha, const QString& campo);

// "Linha N: " before a message about that line.
QString naLinha(int linha, const QString& mensagem);

} // namespace rot::retorno
