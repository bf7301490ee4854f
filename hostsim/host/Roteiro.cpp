#include "Roteiro.h"

#include "Captura.h"

#include <cstdio>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QTextStream>
#include <QTimer>

namespace roteiro
{

namespace
{

struct Passo {
    int linha = 0;
    QString verbo;
    QStringList args;
};

QString semAtalho(QString texto)
{
    return texto.remove(u'&');
}

void diz(const QString& texto)
{
    std::fprintf(stdout, "%s\n", texto.toUtf8().constData());
    std::fflush(stdout);
}

// The window the host opened: the console, or the trip-monitoring window of a manifest.
QWidget* principal()
{
    if (QWidget* console = captura::console())
        return console;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_IntegracaoMonitoramentoViagens") && w->isVisible())
            return w;
    return nullptr;
}

// The window the user has in front: the modal dialog when one is open, else the console.
QWidget* frente()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return principal();
}

// The console is idle: no dialog in front and its toolbar enabled again.
bool livre()
{
    QWidget* janela = principal();
    if (!janela || QApplication::activeModalWidget())
        return false;
    auto* localizar = janela->findChild<QAbstractButton*>(QStringLiteral("B_Localizar"));
    return !localizar || localizar->isEnabled();
}

// A window still working: one of its visible progress bars has not reached its end.
bool emAndamento(QWidget* janela)
{
    for (const QProgressBar* barra : janela->findChildren<QProgressBar*>())
        if (barra->isVisible() && barra->maximum() > 0 && barra->value() < barra->maximum())
            return true;
    return false;
}

class Executor
{
public:
    Executor(QList<Passo> passos, QString pastaFotos)
        : passos_(std::move(passos))
        , pastaFotos_(std::move(pastaFotos))
    {
    }

    bool executa()
    {
        QTimer relogio;
        relogio.setInterval(100);
        QObject::connect(&relogio, &QTimer::timeout, [this] { tique(); });
        relogio.start();
        prazo_ = QDeadlineTimer(kPrazoMs);
        laco_.exec();
        return ok_;
    }

private:
    // How long a step may wait for what it needs (ROT_ROTEIRO_PRAZO_MS, default 60 s).
    const int kPrazoMs = qEnvironmentVariableIntValue("ROT_ROTEIRO_PRAZO_MS") > 0
        ? qEnvironmentVariableIntValue("ROT_ROTEIRO_PRAZO_MS")
        : 60000;

    // One attempt at the current step; a step not yet possible is tried again later.
    void tique()
    {
        if (ocupado_)
            return; // a click's nested loop runs this timer too: one step at a time
        if (atual_ >= passos_.size()) {
            termina(true);
            return;
        }
        const Passo& p = passos_[atual_];
        ocupado_ = true;
        const bool feito = tenta(p);
        ocupado_ = false;
        if (feito) {
            ++atual_;
            escolhido_.clear();
            escolheu_ = false;
            prazo_ = QDeadlineTimer(kPrazoMs);
        } else if (prazo_.hasExpired()) {
            std::fprintf(stderr, "norax-host: roteiro, linha %d: \"%s %s\" não pôde ser feito em %d s\n",
                p.linha, p.verbo.toUtf8().constData(), p.args.join(u' ').toUtf8().constData(),
                kPrazoMs / 1000);
            descreveFrente();
            termina(false);
        }
    }

    // What the user had in front when a step gave up.
    static void descreveFrente()
    {
        QWidget* w = frente();
        if (!w) {
            std::fprintf(stderr, "norax-host: nenhuma janela aberta\n");
            return;
        }
        QString texto = QStringLiteral("%1 \"%2\"").arg(w->objectName(), w->windowTitle());
        if (auto* caixa = qobject_cast<QMessageBox*>(w)) {
            QStringList botoes;
            for (QAbstractButton* b : caixa->buttons())
                botoes << semAtalho(b->text());
            texto += QStringLiteral(": %1 [%2]").arg(caixa->text(), botoes.join(u'|'));
        }
        std::fprintf(stderr, "norax-host: em frente: %s%s\n", texto.toUtf8().constData(),
            livre() ? "" : " (console ocupada)");
    }

    bool tenta(const Passo& p)
    {
        if (p.verbo == u"aba")
            return livre() && captura::abreAba(captura::console(), p.args.value(0));
        if (p.verbo == u"clica")
            return clica(p.args.value(0));
        if (p.verbo == u"responde")
            return responde(p.args.join(u' '));
        if (p.verbo == u"conclui") {
            // Messages with only an OK button are read and closed until the console is idle.
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (caixa && caixa->buttons().size() == 1)
                responde(semAtalho(caixa->buttons().first()->text()));
            return livre();
        }
        if (p.verbo == u"escolhe")
            return escolhe(p.args.value(0), p.args.value(1) == u"simular");
        if (p.verbo == u"espera") {
            QWidget* w = frente();
            return w && w->objectName() == p.args.value(0) && w->isVisible() && !emAndamento(w);
        }
        if (p.verbo == u"foto")
            return foto(p.args.value(0));
        if (p.verbo == u"seleciona")
            return seleciona(p.args.value(0), p.args.mid(1).join(u' '));
        if (p.verbo == u"empresa")
            return escolheEmpresa(p.args.value(0));
        if (p.verbo == u"fecha") {
            auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialogo)
                return false;
            QMetaObject::invokeMethod(dialogo, &QDialog::reject, Qt::QueuedConnection);
            return true;
        }
        if (p.verbo == u"fim") {
            if (!livre())
                return false;
            principal()->close();
            return true;
        }
        std::fprintf(stderr, "norax-host: roteiro, linha %d: passo desconhecido \"%s\"\n", p.linha,
            p.verbo.toUtf8().constData());
        termina(false);
        return false;
    }

    // The click is queued: a button that opens a dialog runs its nested loop after this
    // step returned, and the following steps answer inside that loop.
    bool clica(const QString& nome)
    {
        QWidget* janela = frente();
        if (!janela || (janela == principal() && !livre()))
            return false;
        auto* botao = janela->findChild<QAbstractButton*>(nome);
        if (!botao || !botao->isVisible() || !botao->isEnabled())
            return false;
        diz(QStringLiteral("roteiro: clica %1 (%2)").arg(nome, semAtalho(botao->text())));
        QMetaObject::invokeMethod(botao, &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    }

    // Picks the company in the console's company box as a user does: the item becomes
    // current and the box reports it activated.
    bool escolheEmpresa(const QString& codigo)
    {
        QWidget* janela = principal();
        if (!janela || frente() != janela || !livre())
            return false;
        auto* caixa = janela->findChild<QComboBox*>(QStringLiteral("cmbEmpresa"));
        if (!caixa || !caixa->isVisible() || !caixa->isEnabled())
            return false;
        bool ok = false;
        const qlonglong empresa = codigo.toLongLong(&ok);
        int indice = -1;
        for (int i = 0; ok && i < caixa->count(); ++i)
            if (caixa->itemData(i).toLongLong() == empresa)
                indice = i;
        if (indice < 0) {
            std::fprintf(stderr, "norax-host: roteiro: a caixa de empresas não tem a empresa \"%s\"\n",
                codigo.toUtf8().constData());
            termina(false);
            return false;
        }
        diz(QStringLiteral("roteiro: empresa %1 (%2)").arg(codigo, caixa->itemText(indice).trimmed()));
        QMetaObject::invokeMethod(
            caixa,
            [caixa, indice] {
                caixa->setCurrentIndex(indice);
                emit caixa->activated(indice);
            },
            Qt::QueuedConnection);
        return true;
    }

    bool responde(const QString& resposta)
    {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa)
            return false;
        diz(QStringLiteral("mensagem: %1: %2").arg(caixa->windowTitle(), caixa->text().replace(u'\r', u' ')));
        for (QAbstractButton* b : caixa->buttons())
            if (semAtalho(b->text()) == resposta) {
                QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                return true;
            }
        std::fprintf(stderr, "norax-host: roteiro: a mensagem não tem o botão \"%s\"\n",
            resposta.toUtf8().constData());
        termina(false);
        return false;
    }

    // Done once the dialog has closed: its own checks may refuse an accept that came
    // before it listed the folder, so the choice is made again until it takes.
    bool escolhe(const QString& caminho, bool simular)
    {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogo)
            return escolheu_; // closed after our choice
        const QString absoluto = QDir(QDir::currentPath()).absoluteFilePath(caminho);
        if (!escolheu_ || escolhido_ != dialogo) {
            escolheu_ = true;
            escolhido_ = dialogo;
            diz(QStringLiteral("roteiro: escolhe %1%2")
                    .arg(QDir::toNativeSeparators(absoluto),
                        simular ? QStringLiteral(" (simular)") : QString()));
        }
        if (auto* chk = dialogo->findChild<QCheckBox*>(QStringLiteral("chkSimular")))
            chk->setChecked(simular);
        // Typed into the file name box, as a user would: the dialog checks what is typed
        // against the file system, not against the folder it may still be listing.
        if (auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nome->setText(absoluto);
        else
            dialogo->selectFile(absoluto);
        QMetaObject::invokeMethod(dialogo, &QDialog::accept, Qt::QueuedConnection);
        return false;
    }

    // The first row of the list that shows the text in one of its cells becomes current.
    bool seleciona(const QString& nome, const QString& texto)
    {
        QWidget* janela = frente();
        if (!janela || (janela == principal() && !livre()))
            return false;
        auto* lista = janela->findChild<QAbstractItemView*>(nome);
        const QAbstractItemModel* modelo = lista ? lista->model() : nullptr;
        if (!modelo)
            return false;
        for (int l = 0; l < modelo->rowCount(); ++l)
            for (int c = 0; c < modelo->columnCount(); ++c)
                if (modelo->index(l, c).data().toString() == texto) {
                    lista->setCurrentIndex(modelo->index(l, c));
                    diz(QStringLiteral("roteiro: seleciona %1 %2").arg(nome, texto));
                    return true;
                }
        return false;
    }

    bool foto(const QString& arquivo)
    {
        QWidget* janela = frente();
        // A picture of the console waits for its operation to end; a dialog is taken as is.
        if (!janela || (janela == principal() && !livre()) || emAndamento(janela))
            return false;
        const QString destino = QDir(pastaFotos_).filePath(arquivo);
        if (!captura::salva(*janela, destino)) {
            std::fprintf(
                stderr, "norax-host: roteiro: não foi possível salvar %s\n", destino.toUtf8().constData());
            termina(false);
            return false;
        }
        diz(QStringLiteral("roteiro: foto %1 (%2)").arg(arquivo, janela->windowTitle()));
        return true;
    }

    void termina(bool ok)
    {
        ok_ = ok;
        if (!ok)
            // Whatever is open goes, so the host can end.
            while (auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialogo->reject();
        if (QWidget* janela = principal(); janela && !ok)
            janela->close();
        laco_.quit();
    }

    QList<Passo> passos_;
    QString pastaFotos_;
    qsizetype atual_ = 0;
    bool ocupado_ = false;
    QPointer<QFileDialog> escolhido_; // the file dialog the current step answered
    bool escolheu_ = false;
    bool ok_ = false;
    QDeadlineTimer prazo_;
    QEventLoop laco_;
};

} // namespace

bool executaRoteiro(const std::string& arquivo, const std::string& pastaFotos)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !principal()) {
        std::fprintf(stderr, "norax-host: a janela de integração não está aberta\n");
        return false;
    }
    QFile f(QString::fromStdString(arquivo));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "norax-host: %s: %s\n", arquivo.c_str(), f.errorString().toUtf8().constData());
        principal()->close();
        return false;
    }
    QList<Passo> passos;
    QTextStream in(&f);
    for (int n = 1; !in.atEnd(); ++n) {
        const QString linha = in.readLine().section(u'#', 0, 0).trimmed();
        if (linha.isEmpty())
            continue;
        QStringList partes = linha.split(u' ', Qt::SkipEmptyParts);
        const QString verbo = partes.takeFirst();
        passos.append({ n, verbo, partes });
    }
    Executor executor(passos, QString::fromStdString(pastaFotos.empty() ? "." : pastaFotos));
    return executor.executa();
}

} // namespace roteiro
