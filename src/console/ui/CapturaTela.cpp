#include "console/ui/CapturaTela.h"

#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"

#include <QPixmap>
#include <QPointer>
#include <QSaveFile>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace rot::ui {

namespace {
QString arquivoCaptura() { return qEnvironmentVariable("ROT_SCREENSHOT"); }

void salva(TF_IntegracaoPedidosRoteirizacao& janela)
{
    const QString arquivo = arquivoCaptura();
    QSaveFile saida(arquivo); // whole or not at all
    if (!saida.open(QIODevice::WriteOnly) || !janela.grab().save(&saida, "PNG") || !saida.commit())
        std::fprintf(stderr, "roteirizacao: não foi possível gravar %s\n", qPrintable(arquivo));
    janela.close();
}
} // namespace

bool capturaSolicitada() { return !arquivoCaptura().isEmpty(); }

void agendaCaptura(TF_IntegracaoPedidosRoteirizacao& janela)
{
    QPointer<TF_IntegracaoPedidosRoteirizacao> alvo(&janela);
    // After the show has finished, as a user's clicks would come.
    QTimer::singleShot(300, &janela, [alvo] {
        if (!alvo)
            return;
        const QString aba = qEnvironmentVariable("ROT_SCREENSHOT_ABA");
        if (QWidget* pagina = aba.isEmpty() ? nullptr : alvo->findChild<QWidget*>(aba)) {
            if (alvo->pgCargaInicial->indexOf(pagina) >= 0) {
                alvo->pgPrincipal->setCurrentWidget(alvo->tbCargaInicial);
                alvo->pgCargaInicial->setCurrentWidget(pagina);
            } else if (alvo->pgPedidos->indexOf(pagina) >= 0) {
                alvo->pgPedidos->setCurrentWidget(pagina);
            }
        }
        alvo->B_Localizar->click();
        QTimer::singleShot(500, alvo, [alvo] {
            if (alvo)
                salva(*alvo);
        });
    });
}

} // namespace rot::ui
