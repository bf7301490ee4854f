#include "Captura.h"

#include <cstdio>
#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QSaveFile>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace captura
{

QWidget* console()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_IntegracaoPedidosRoteirizacao") && w->isVisible())
            return w;
    return nullptr;
}

namespace
{

// The tab widgets a page sits in, each with the page (or the page holding it), outermost
// first; empty when the widget is no tab page.
using Caminho = QList<QPair<QTabWidget*, QWidget*>>;
Caminho caminhoDaAba(QWidget* janela, QWidget* pagina)
{
    Caminho caminho;
    for (QWidget* w = pagina; w && w != janela; w = w->parentWidget()) {
        QWidget* pilha = w->parentWidget();
        auto* abas = qobject_cast<QTabWidget*>(pilha ? pilha->parentWidget() : nullptr);
        if (abas && abas->indexOf(w) >= 0)
            caminho.prepend({ abas, w });
    }
    return caminho;
}

// A tab the user can reach, as far as the pages holding it have been entered.
bool visivel(const QPair<QTabWidget*, QWidget*>& passo)
{
    return passo.first->isTabVisible(passo.first->indexOf(passo.second));
}

// Enters each page holding `pagina`, outermost first, as the user's clicks would: a
// layout may show or hide the tabs of a page only when it is entered (Roadnet hides the
// vehicles' load then). False at the first tab the layout hides.
bool entra(const Caminho& caminho)
{
    for (const auto& passo : caminho) {
        if (!visivel(passo))
            return false;
        passo.first->setCurrentWidget(passo.second);
    }
    return !caminho.isEmpty();
}

// The tabs of this company's window, as "objectName (caption)": every tab widget is
// looked at with the pages holding it entered, as the user finds it.
QStringList abasAlcancaveis(QWidget* janela)
{
    QStringList nomes;
    for (QTabWidget* abas : janela->findChildren<QTabWidget*>()) {
        const Caminho acima = caminhoDaAba(janela, abas->parentWidget());
        if (!acima.isEmpty() && !entra(acima))
            continue;
        for (int i = 0; i < abas->count(); ++i) {
            QWidget* pagina = abas->widget(i);
            if (!pagina->objectName().isEmpty() && abas->isTabVisible(i))
                nomes << QStringLiteral("%1 (%2)").arg(pagina->objectName(), abas->tabText(i).remove('&'));
        }
    }
    return nomes;
}

} // namespace

bool abreAba(QWidget* janela, const QString& nome)
{
    QWidget* pagina = janela->findChild<QWidget*>(nome);
    const Caminho caminho = pagina ? caminhoDaAba(janela, pagina) : Caminho();
    if (entra(caminho))
        return true;
    const QByteArray n = nome.toUtf8();
    if (caminho.isEmpty())
        std::fprintf(stderr, "norax-host: a janela não tem aba chamada %s\n", n.constData());
    else
        std::fprintf(
            stderr, "norax-host: a aba %s está escondida pelo layout desta empresa\n", n.constData());
    std::fprintf(stderr, "norax-host: abas desta empresa: %s\n",
        abasAlcancaveis(janela).join(QStringLiteral(", ")).toUtf8().constData());
    return false;
}

bool salva(QWidget& janela, const QString& arquivo)
{
    QSaveFile saida(arquivo);
    return saida.open(QIODevice::WriteOnly) && janela.grab().save(&saida, "PNG") && saida.commit();
}

bool capturaConsole(const std::string& arquivo, const std::string& aba)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "norax-host: não há aplicação de janelas para fotografar\n");
        return false;
    }
    QPointer<QWidget> janela = console();
    if (!janela) {
        std::fprintf(stderr, "norax-host: a janela de integração não está aberta\n");
        return false;
    }
    const QString destino = QString::fromStdString(arquivo);
    const QString nomeAba = QString::fromStdString(aba);
    bool ok = false;
    bool recusada = false;
    QEventLoop laco;
    // After the show has settled, as the user's clicks would come.
    QTimer::singleShot(300, &laco, [&] {
        if (!janela) {
            laco.quit();
            return;
        }
        if (!nomeAba.isEmpty() && !abreAba(janela, nomeAba)) {
            recusada = true;
            janela->close();
            laco.quit();
            return;
        }
        if (auto* localizar = janela->findChild<QAbstractButton*>(QStringLiteral("B_Localizar")))
            localizar->click();
        else
            std::fprintf(stderr, "norax-host: a janela não tem o botão B_Localizar\n");
        QTimer::singleShot(500, &laco, [&] {
            if (janela) {
                ok = salva(*janela, destino);
                janela->close();
            }
            laco.quit();
        });
    });
    laco.exec();
    if (!ok && !recusada)
        std::fprintf(stderr, "norax-host: não foi possível salvar %s\n", arquivo.c_str());
    return ok;
}

} // namespace captura
