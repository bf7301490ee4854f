#include "common/ui/InteracaoQt.h"

#include "common/CausaEmPortugues.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QStringList>

namespace rot::ui
{

InteracaoQt::InteracaoQt(QWidget* janela, QWidget* painel, QProgressBar* barra, QLabel* rotulo)
    : janela_(janela)
    , painel_(painel)
    , barra_(barra)
    , rotulo_(rotulo)
{
}

Resposta InteracaoQt::mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes)
{
    QMessageBox box(janela_);
    // A cause from the system or a library in English reads in Portuguese; the original
    // stays in the box's details.
    box.setText(causaEmPortugues(texto));
    if (const QString original = originalDaCausa(texto); !original.isEmpty())
        box.setDetailedText(original);
    switch (tipo) {
    case TipoMensagem::Informacao:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Informação"));
        break;
    case TipoMensagem::Aviso:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Aviso"));
        break;
    case TipoMensagem::Erro:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Erro"));
        break;
    case TipoMensagem::Confirmacao:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Confirmação"));
        break;
    }
    switch (botoes) {
    case Botoes::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Botoes::SimNao:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
        break;
    case Botoes::OkCancelar:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Resposta::Sim;
    case QMessageBox::No:
        return Resposta::Nao;
    case QMessageBox::Ok:
        return Resposta::Ok;
    default:
        return Resposta::Cancelar;
    }
}

QString filtroQt(const QString& filtro)
{
    const QStringList partes = filtro.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString descricao = partes[i];
        const qsizetype abre = descricao.indexOf(u'(');
        if (abre > 0)
            descricao = descricao.left(abre).trimmed();
        // both cases of the pattern, so "*.XLSX" also lists "a.xlsx" on a case-sensitive file system
        QStringList padroes;
        for (const QString& p : partes[i + 1].split(u';'))
            padroes << p.toLower() << p.toUpper();
        padroes.removeDuplicates();
        out << QStringLiteral("%1 (%2)").arg(descricao, padroes.join(u' '));
    }
    return out.join(QStringLiteral(";;"));
}

QString InteracaoQt::arquivoParaSalvar(
    const QString& titulo, const QString& filtro, const QString& extensaoPadrao, const QString& inicial)
{
    QFileDialog dialogo(janela_, titulo, inicial, filtroQt(filtro));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(extensaoPadrao);
    // the caller asks about overwriting with the system's own question
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

QString InteracaoQt::arquivoParaAbrir(const QString& titulo, const QString& filtro, const QString& inicial)
{
    return QFileDialog::getOpenFileName(janela_, titulo, inicial, filtroQt(filtro));
}

void InteracaoQt::progressoInicia(int maximo, const QString& texto)
{
    if (barra_) {
        barra_->setRange(0, qMax(maximo, 1));
        barra_->setValue(0);
    }
    if (rotulo_)
        rotulo_->setText(texto);
    if (painel_)
        painel_->show();
    processaEventos();
}

void InteracaoQt::progressoAvanca(int posicao, const QString& texto)
{
    if (barra_)
        barra_->setValue(posicao);
    if (rotulo_ && !texto.isNull())
        rotulo_->setText(texto);
    processaEventos();
}

void InteracaoQt::progressoTermina()
{
    if (painel_)
        painel_->hide();
}

void InteracaoQt::processaEventos()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace rot::ui
