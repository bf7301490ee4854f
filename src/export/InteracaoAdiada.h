#pragma once
// The seam of a run whose files are published at its end: questions, errors and progress
// reach the user at once; a success message waits until the run's files are published,
// so the user never reads "gerado com sucesso" for a run that then fails (or that only
// previews).
#include "common/Interacao.h"

#include <QStringList>

namespace rot
{

class InteracaoAdiada : public Interacao
{
public:
    explicit InteracaoAdiada(Interacao& destino)
        : destino_(destino)
    {
    }

    Resposta mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes = Botoes::Ok) override;
    QString arquivoParaSalvar(const QString& titulo, const QString& filtro, const QString& extensaoPadrao,
        const QString& inicial = {}) override
    {
        return destino_.arquivoParaSalvar(titulo, filtro, extensaoPadrao, inicial);
    }
    QString arquivoParaAbrir(
        const QString& titulo, const QString& filtro, const QString& inicial = {}) override
    {
        return destino_.arquivoParaAbrir(titulo, filtro, inicial);
    }
    void progressoInicia(int maximo, const QString& texto) override
    {
        destino_.progressoInicia(maximo, texto);
    }
    void progressoAvanca(int posicao, const QString& texto = {}) override
    {
        destino_.progressoAvanca(posicao, texto);
    }
    void progressoTermina() override { destino_.progressoTermina(); }
    void processaEventos() override { destino_.processaEventos(); }

    // The success messages held back, in order.
    const QStringList& adiadas() const { return adiadas_; }
    // Shows them (each once).
    void libera();

private:
    Interacao& destino_;
    QStringList adiadas_;
};

} // namespace rot
