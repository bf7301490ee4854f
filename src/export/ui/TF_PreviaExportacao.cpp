#include "export/ui/TF_PreviaExportacao.h"

#include "common/Windows1252.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rot::ui
{

QString textoDoArquivo(const QByteArray& conteudo)
{
    return DeWindows1252(conteudo);
}

TF_PreviaExportacao::TF_PreviaExportacao(
    const ResultadoExportacao& previa, const QList<AvisoExportacao>& avisos, QWidget* parent)
    : TF_Single_Form5(parent)
    , arquivos_(previa.arquivos)
{
    setObjectName(QStringLiteral("TF_PreviaExportacao"));
    setWindowTitle(QStringLiteral("Prévia da Geração"));
    resize(900, 600);

    auto* resumo = new QLabel(resumoPrevia(previa), this);
    resumo->setObjectName(QStringLiteral("lblResumo"));
    conteudo()->addWidget(resumo);

    auto* divisor = new QSplitter(Qt::Vertical, this);
    grdAvisos = new QTableWidget(int(avisos.size()), 3, divisor);
    grdAvisos->setObjectName(QStringLiteral("grdAvisos"));
    grdAvisos->setHorizontalHeaderLabels(
        { QStringLiteral("Pedido"), QStringLiteral("Cliente"), QStringLiteral("Aviso") });
    grdAvisos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAvisos->verticalHeader()->hide();
    grdAvisos->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < avisos.size(); ++i) {
        grdAvisos->setItem(i, 0, new QTableWidgetItem(QString::number(avisos[i].pedido)));
        grdAvisos->setItem(i, 1, new QTableWidgetItem(QString::number(avisos[i].cliente)));
        grdAvisos->setItem(i, 2, new QTableWidgetItem(avisos[i].aviso));
    }

    auto* arquivos = new QSplitter(Qt::Horizontal, divisor);
    lstArquivos = new QListWidget(arquivos);
    lstArquivos->setObjectName(QStringLiteral("lstArquivos"));
    for (const ArquivoGerado& a : arquivos_)
        lstArquivos->addItem(QFileInfo(a.caminho).fileName());
    memConteudo = new QPlainTextEdit(arquivos);
    memConteudo->setObjectName(QStringLiteral("memConteudo"));
    memConteudo->setReadOnly(true);
    memConteudo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memConteudo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    arquivos->setStretchFactor(1, 3);
    conteudo()->addWidget(divisor, 1);
    arquivos->setVisible(!previa.arquivosPorExecucao);

    connect(lstArquivos, &QListWidget::currentRowChanged, this, &TF_PreviaExportacao::mostraArquivo);
    if (!arquivos_.isEmpty())
        lstArquivos->setCurrentRow(0);
}

void TF_PreviaExportacao::mostraArquivo(int indice)
{
    if (indice < 0 || indice >= arquivos_.size()) {
        memConteudo->clear();
        return;
    }
    memConteudo->setPlainText(textoDoArquivo(arquivos_[indice].conteudo));
    memConteudo->setToolTip(arquivos_[indice].caminho);
}

} // namespace rot::ui
