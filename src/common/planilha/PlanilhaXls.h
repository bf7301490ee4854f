#pragma once
// Legacy workbook (.xls): BIFF8 records in a compound file, written by this project.
#include "common/planilha/Planilha.h"

namespace rot
{

class PlanilhaXls : public Planilha
{
public:
    // The format's limits: 65536 rows and 256 columns per sheet.
    PlanilhaXls();

protected:
    void gravaArquivo(const QString& caminho) const override;
};

} // namespace rot
