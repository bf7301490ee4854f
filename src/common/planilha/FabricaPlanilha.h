#pragma once
// Chooses the workbook writer by the file name's extension.
#include "common/planilha/Planilha.h"

#include <memory>

namespace rot
{

// ".xls" (legacy workbook) or ".xlsx", in any case. Any other extension throws rot::Error
// "Extensão de arquivo não suportada!".
std::unique_ptr<Planilha> criaPlanilhaPorExtensao(const QString& caminho);

} // namespace rot
