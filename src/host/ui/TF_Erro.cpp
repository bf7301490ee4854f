#include "host/ui/TF_Erro.h"

#include "common/CausaEmPortugues.h"
#include "common/Error.h"
#include "host/DataModule_Library.h"
#include "host/ErroBanco.h"
#include "host/ui/TF_ProcessarContabilizacaoInconsistencia.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace rot::ui
{

TF_Erro::TF_Erro(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setStyleSheet(QStringLiteral("QDialog#F_Erro { background: white; border: 1px solid navy; }"));

    auto* layout = new QHBoxLayout(this);
    auto* icone = new QLabel(this);
    icone->setObjectName(QStringLiteral("Image2"));
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    icone->setAlignment(Qt::AlignTop);
    layout->addWidget(icone);

    auto* direita = new QVBoxLayout;
    memoMensagem = new QPlainTextEdit(this);
    memoMensagem->setObjectName(QStringLiteral("Memo1"));
    memoMensagem->setReadOnly(true);
    memoMensagem->setFrameShape(QFrame::NoFrame);
    memoMensagem->setStyleSheet(QStringLiteral("color: navy; background: white;"));
    memoMensagem->setContextMenuPolicy(Qt::CustomContextMenu);
    direita->addWidget(memoMensagem, 1);

    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("SpeedButton1"));
    btnOk->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    btnOk->setCursor(Qt::PointingHandCursor);
    btnOk->setDefault(true);
    direita->addWidget(btnOk, 0, Qt::AlignRight);
    layout->addLayout(direita, 1);

    menuMensagem = new QMenu(this);
    menuMensagem->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* copiar = menuMensagem->addAction(QStringLiteral("Copiar informações técnicas"));
    copiar->setObjectName(QStringLiteral("CopiarInformacoesTecnicas1"));
    QAction* fechar = menuMensagem->addAction(QStringLiteral("Fechar"));
    fechar->setObjectName(QStringLiteral("Fechar1"));
    fechar->setShortcut(QKeySequence(Qt::Key_Return));
    connect(copiar, &QAction::triggered, this, &TF_Erro::CopiarInformacoesTecnicas);
    connect(fechar, &QAction::triggered, this, &TF_Erro::btnOkClick);
    connect(btnOk, &QPushButton::clicked, this, &TF_Erro::btnOkClick);
    connect(memoMensagem, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& p) { menuMensagem->popup(memoMensagem->mapToGlobal(p)); });
}

Database& TF_Erro::banco()
{
    return DataModule_Library->Database1();
}

void TF_Erro::Translate(QObject* sender, const std::exception& e)
{
    const auto* erro = dynamic_cast<const Error*>(&e);
    if (!erro) {
        Translate(sender, QString::fromUtf8(e.what()));
        return;
    }
    QStringList detalhes;
    if (!erro->sqlState().isEmpty())
        detalhes << QStringLiteral("SQLSTATE %1").arg(erro->sqlState());
    if (!erro->context().isEmpty())
        detalhes << erro->context();
    Translate(sender, erro->message(), detalhes.join(u'\n'));
}

void TF_Erro::Translate(QObject* sender, const QString& mensagem)
{
    Translate(sender, mensagem, QString());
}

void TF_Erro::Translate(QObject*, const QString& mensagem, const QString& detalhes)
{
    if (!ehErroContabil(mensagem)) {
        sMensagemTecnica = detalhes.isEmpty() ? mensagem : mensagem + u'\n' + detalhes;
        QString texto = mensagem;
        try {
            texto = TraduzMensagemErro(banco(), mensagem);
        } catch (const Error&) {
            // no connection at all: the raw message is all there is
        }
        // The technical message above keeps the original of a cause put in Portuguese.
        memoMensagem->setPlainText(causaEmPortugues(texto));
        exibeModal(this);
        return;
    }
    ProcessaInconsistenciaContabil(banco(), [this] {
        TF_ProcessarContabilizacaoInconsistencia janela(banco(), parentWidget());
        janela.Q_InconsistenciaReabre();
        if (janela.quantidade() > 0)
            exibeModal(&janela);
    });
}

void TF_Erro::btnOkClick()
{
    done(QDialog::Accepted);
}

void TF_Erro::CopiarInformacoesTecnicas()
{
    const QStringList linhas
        = { QStringLiteral("****** Mensagem Exibida ******"), memoMensagem->toPlainText(), QString(),
              QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica };
    QGuiApplication::clipboard()->setText(linhas.join(u'\n'));
}

} // namespace rot::ui
