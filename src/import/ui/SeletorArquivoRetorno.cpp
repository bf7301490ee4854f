#include "import/ui/SeletorArquivoRetorno.h"

#include "common/ui/InteracaoQt.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>

namespace rot::ui
{

QString filtroArquivoRetorno()
{
    return QStringLiteral("Arquivos de Texto (*.txt)|*.TXT");
}

std::optional<ArquivoRetornoEscolhido> escolheArquivoRetorno(QWidget* pai)
{
    QFileDialog dialogo(pai, QStringLiteral("Processar Retorno"));
    dialogo.setObjectName(QStringLiteral("dlgArquivoRetorno"));
    // Qt's own dialog, so that the choice can sit beside the file name.
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setNameFilter(filtroQt(filtroArquivoRetorno()));
    auto* simular
        = new QCheckBox(QStringLiteral("Simular (confere e mostra o resultado sem gravar nada)"), &dialogo);
    simular->setObjectName(QStringLiteral("chkSimular"));
    if (auto* grade = qobject_cast<QGridLayout*>(dialogo.layout()))
        grade->addWidget(simular, grade->rowCount(), 0, 1, grade->columnCount());
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return ArquivoRetornoEscolhido { dialogo.selectedFiles().first(), simular->isChecked() };
}

} // namespace rot::ui
