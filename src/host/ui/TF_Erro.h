#pragma once
// The application error window: every exception that escapes an event handler ends
// here, shown in the database's own wording.
#include <exception>
#include <functional>
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QMenu;

namespace rot
{
class Database;
}

namespace rot::ui
{

class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    // The application exception handler.
    void Translate(QObject* sender, const std::exception& e);
    void Translate(QObject* sender, const QString& mensagem);
    // `detalhes`: what only the technical information shows (statement, server position,
    // SQLSTATE); the window shows the translated message.
    void Translate(QObject* sender, const QString& mensagem, const QString& detalhes);

    QPlainTextEdit* memoMensagem = nullptr;
    QPushButton* btnOk = nullptr;
    QMenu* menuMensagem = nullptr;
    QString sMensagemTecnica;

    // How the window and the accounting list are shown (replaced by window tests,
    // which cannot sit in a modal loop).
    std::function<void(QDialog*)> exibeModal = [](QDialog* d) { d->exec(); };

public slots:
    void btnOkClick();
    void CopiarInformacoesTecnicas();

private:
    Database& banco();
};

} // namespace rot::ui
