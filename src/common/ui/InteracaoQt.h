#pragma once
// The seam with real dialogs, and the progress panel of the window that owns it.
#include "common/Interacao.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace rot::ui
{

class InteracaoQt : public Interacao
{
public:
    // `painel` holds the progress bar and its label (may be null).
    InteracaoQt(
        QWidget* janela, QWidget* painel = nullptr, QProgressBar* barra = nullptr, QLabel* rotulo = nullptr);

    Resposta mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes = Botoes::Ok) override;
    QString arquivoParaSalvar(const QString& titulo, const QString& filtro, const QString& extensaoPadrao,
        const QString& inicial = {}) override;
    QString arquivoParaAbrir(
        const QString& titulo, const QString& filtro, const QString& inicial = {}) override;
    void progressoInicia(int maximo, const QString& texto) override;
    void progressoAvanca(int posicao, const QString& texto = {}) override;
    void progressoTermina() override;
    void processaEventos() override;

private:
    QPointer<QWidget> janela_;
    QPointer<QWidget> painel_;
    QPointer<QProgressBar> barra_;
    QPointer<QLabel> rotulo_;
};

// "Excel XLSX (*.xlsx)|*.XLSX|..." filters as Qt file dialogs write them.
QString filtroQt(const QString& filtro);

} // namespace rot::ui
