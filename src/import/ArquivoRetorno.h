#pragma once
// A return file read from disk. A file above the limit is refused before any of it is
// read (also while it is read, for a device without a size, such as a pipe); its first
// line is checked before the rest is read, so a file that is not a planner's return is
// refused at once.
#include <functional>
#include <QByteArray>
#include <QString>

namespace rot::retorno
{

inline constexpr qint64 kLimiteArquivoRetorno = 64LL * 1024 * 1024;

// The file's bytes. `confereInicio` gets the first line (with its end) as soon as it is
// read and throws to refuse the file; a first line too long to be one of a return file
// is left to the full reading. Throws rot::Error for a file that cannot be opened or
// read, or that passes the limit (the message names it).
QByteArray leArquivoRetorno(
    const QString& caminho, const std::function<void(const QByteArray&)>& confereInicio = {});

} // namespace rot::retorno
