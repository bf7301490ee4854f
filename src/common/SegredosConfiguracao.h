#pragma once
// A settings file that holds a secret must not be readable by every user of the machine.
#include <optional>
#include <QString>

namespace rot
{

// The names of the file's settings that hold a secret with a value: every key naming a
// password (`senha`, `password`) and a `dsn` whose connection string carries one.
QStringList segredosPreenchidos(const QString& arquivo);

// Why the settings file `arquivo` is refused: it holds a secret and others can read it.
// Nothing when it is accepted, or when there is no file.
std::optional<QString> recusaArquivoConfiguracao(const QString& arquivo);

} // namespace rot
