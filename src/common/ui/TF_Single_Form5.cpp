#include "common/ui/TF_Single_Form5.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace rot::ui
{

namespace
{
QString estiloBotao()
{
    return QStringLiteral(
        "QToolButton { color: navy; font-weight: bold; min-width: 70px; min-height: 26px; }");
}
} // namespace

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(
        Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    Panel_ToolBar = new QWidget(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    Panel_ToolBar->setStyleSheet(QStringLiteral("#Panel_ToolBar { background: white; }"));
    auto* barra = new QVBoxLayout(Panel_ToolBar);
    barra->setContentsMargins(0, 5, 0, 0);
    barra->setSpacing(0);
    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setStyleSheet(estiloBotao());
    barra->addWidget(ToolBar1);
    auto* linha = new QFrame(Panel_ToolBar);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    barra->addWidget(linha);
    raiz->addWidget(Panel_ToolBar);

    B_Sair = adicionaBotao(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
        style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(B_Sair, &QToolButton::clicked, this, &TF_Single_Form5::B_SairClick);

    menuSair = new QMenu(this);
    menuSair->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = menuSair->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);
    connect(Sair1, &QAction::triggered, this, &TF_Single_Form5::Sair1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& p) { menuSair->popup(mapToGlobal(p)); });

    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("Corpo"));
    conteudo_ = new QVBoxLayout(corpo);
    raiz->addWidget(corpo, 1);

    // Key preview: the window sees Enter before its controls do.
    qApp->installEventFilter(this);
    FormCreate();
}

QToolButton* TF_Single_Form5::adicionaBotao(
    const QString& objectName, const QString& texto, const QString& dica, const QIcon& icone)
{
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(objectName);
    b->setText(texto);
    b->setToolTip(dica);
    b->setIcon(icone);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    ToolBar1->addWidget(b);
    return b;
}

void TF_Single_Form5::FormCreate()
{
    QCoreApplication::processEvents();
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    B_Sair->click();
}

void TF_Single_Form5::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Sair1Click(); // Esc closes through the exit button, as the menu says
        return;
    }
    if (FormKeyPress(event))
        return;
    QDialog::keyPressEvent(event);
}

bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && FormKeyPress(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget* ativo = focusWidget();
    if (!ativo)
        return false;
    if (qobject_cast<QPlainTextEdit*>(ativo) || qobject_cast<QTextEdit*>(ativo))
        return false; // Enter keeps its meaning in a memo
    if (auto* grade = qobject_cast<QTableView*>(ativo)) {
        const QModelIndex atual = grade->currentIndex();
        const int colunas = grade->model() ? grade->model()->columnCount() : 0;
        if (colunas == 0)
            return true;
        int proxima = atual.isValid() ? atual.column() + 1 : 0;
        // skip hidden columns; after the last visible one, back to the first
        for (int passos = 0; passos < colunas; ++passos, ++proxima) {
            if (proxima >= colunas)
                proxima = 0;
            if (!grade->isColumnHidden(proxima))
                break;
        }
        grade->setCurrentIndex(grade->model()->index(atual.isValid() ? atual.row() : 0, proxima));
        return true;
    }
    focusNextChild();
    return true;
}

} // namespace rot::ui
