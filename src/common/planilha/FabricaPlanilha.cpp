#include "common/planilha/FabricaPlanilha.h"

#include "common/Error.h"
#include "common/planilha/PlanilhaXls.h"
#include "common/planilha/PlanilhaXlsx.h"

#include <QFileInfo>

namespace rot
{

std::unique_ptr<Planilha> criaPlanilhaPorExtensao(const QString& caminho)
{
    const QString extensao = QFileInfo(caminho).suffix().toUpper();
    if (extensao == QLatin1String("XLS"))
        return std::make_unique<PlanilhaXls>();
    if (extensao == QLatin1String("XLSX"))
        return std::make_unique<PlanilhaXlsx>();
    throw Error(QStringLiteral("Extensão de arquivo não suportada!"), QStringLiteral("planilha"));
}

} // namespace rot
