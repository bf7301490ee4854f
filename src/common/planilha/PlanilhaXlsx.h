#pragma once
// Office Open XML workbook (.xlsx), written through libxlsxwriter.
#include "common/planilha/Planilha.h"

namespace rot
{

class PlanilhaXlsx : public Planilha
{
public:
    // The format's limits: 1048576 rows and 16384 columns per sheet.
    PlanilhaXlsx();

protected:
    void gravaArquivo(const QString& caminho) const override;
};

} // namespace rot
