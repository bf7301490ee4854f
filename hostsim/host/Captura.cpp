#include "Captura.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QSaveFile>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace captura {

namespace {

QWidget* console()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_IntegracaoPedidosRoteirizacao") && w->isVisible())
            return w;
    return nullptr;
}

// Makes a tab page current in every tab widget it sits in, outermost first (an
// initial-load tab needs its main page first).
bool abreAba(QWidget* janela, const QString& nome)
{
    QWidget* pagina = janela->findChild<QWidget*>(nome);
    if (!pagina)
        return false;
    QList<QPair<QTabWidget*, QWidget*>> caminho;
    for (QWidget* w = pagina; w && w != janela; w = w->parentWidget()) {
        QWidget* pilha = w->parentWidget();
        auto* abas = qobject_cast<QTabWidget*>(pilha ? pilha->parentWidget() : nullptr);
        if (abas && abas->indexOf(w) >= 0)
            caminho.prepend({ abas, w });
    }
    for (const auto& [abas, aba] : caminho)
        abas->setCurrentWidget(aba);
    return !caminho.isEmpty();
}

bool salva(QWidget& janela, const QString& arquivo)
{
    QSaveFile saida(arquivo);
    return saida.open(QIODevice::WriteOnly) && janela.grab().save(&saida, "PNG") && saida.commit();
}

} // namespace

bool capturaConsole(const std::string& arquivo, const std::string& aba)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "norax-host: no window application to take a picture of\n");
        return false;
    }
    QPointer<QWidget> janela = console();
    if (!janela) {
        std::fprintf(stderr, "norax-host: the integration window is not open\n");
        return false;
    }
    const QString destino = QString::fromStdString(arquivo);
    const QString nomeAba = QString::fromStdString(aba);
    bool ok = false;
    QEventLoop laco;
    // After the show has settled, as the user's clicks would come.
    QTimer::singleShot(300, &laco, [&] {
        if (!janela) {
            laco.quit();
            return;
        }
        if (!nomeAba.isEmpty() && !abreAba(janela, nomeAba))
            std::fprintf(stderr, "norax-host: no tab named %s; picture of the current one\n", aba.c_str());
        if (auto* localizar = janela->findChild<QAbstractButton*>(QStringLiteral("B_Localizar")))
            localizar->click();
        else
            std::fprintf(stderr, "norax-host: the window has no B_Localizar button\n");
        QTimer::singleShot(500, &laco, [&] {
            if (janela) {
                ok = salva(*janela, destino);
                janela->close();
            }
            laco.quit();
        });
    });
    laco.exec();
    if (!ok)
        std::fprintf(stderr, "norax-host: could not save %s\n", arquivo.c_str());
    return ok;
}

} // namespace captura
