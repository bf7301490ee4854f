#include "common/ui/ExportaGridExcel.h"

#include "common/Interacao.h"
#include "common/planilha/FabricaPlanilha.h"
#include "common/ui/GradePlanilha.h"

#include <QFileInfo>

namespace rot::ui
{

QString EscolheArquivoExcel(Interacao& interacao)
{
    // No default suffix: a name typed without an extension must reach the extension
    // check and be refused, rather than be saved under a suffix the user never chose.
    const QString nome = interacao.arquivoParaSalvar(QStringLiteral("Exportar dados do grid"),
        QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"), QString());
    if (nome.isEmpty())
        return {};
    if (QFileInfo::exists(nome)
        && !interacao.confirma(QStringLiteral("Arquivo já existe. Deseja substituí-lo?")))
        return {};
    return nome;
}

void ExportaGridExcel(const QTableView& grade, Interacao& interacao)
{
    const QString nome = EscolheArquivoExcel(interacao);
    if (nome.isEmpty())
        return;
    // Refuses any other extension before anything is written.
    auto planilha = criaPlanilhaPorExtensao(nome);
    planilha->adicionaAba(QStringLiteral("Planilha1"));
    copiaGradeParaPlanilha(grade, *planilha);
    planilha->salva(nome);
    interacao.informa(QStringLiteral("Exportação do grid concluída."));
}

} // namespace rot::ui
