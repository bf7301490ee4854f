#pragma once
// Reading the planners' return files: bytes to lines, and the fields of a line as
// numbers with "." as the decimal separator whatever the user's locale. Every failure
// names the line (counted from 1) and the field, so the user can find it.
#include "common/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace rot::retorno
{

// The file's lines without their ends (CR LF, or a bare LF); a last line end does not
// open an empty line after it. Bytes are read as Windows-1252 (common/Windows1252.h);
// a file that begins with a UTF-8 byte-order mark was saved as UTF-8 by an editor: the
// mark is dropped and the rest read as UTF-8, so that the fields keep their positions.
QStringList linhasDoArquivo(const QByteArray& bytes);

// Whether a number field may carry a sign: only where a negative value means something.
enum class Sinal { Proibido, Permitido };

// A decimal number written with "." (digits, at most one point, a sign only where
// allowed); rot::Error naming line and field otherwise (an empty field included, and a
// negative value where none is allowed).
Decimal decimalDoCampo(const QString& texto, int linha, const QString& campo, Sinal sinal = Sinal::Proibido);
// A whole number (an order, a customer, a count): digits only, "501.0" read as 501;
// rot::Error naming line and field for anything else ("501.5", a sign, a NUL byte).
qlonglong inteiroDoCampo(const QString& texto, int linha, const QString& campo);

// "Linha N: " before a message about that line.
QString naLinha(int linha, const QString& mensagem);

} // namespace rot::retorno
