#pragma once
// The seam without a user: answers come from a script, everything said is recorded.
// Used by the batch tool (answers from its options) and by the tests.
#include "common/Interacao.h"

#include <functional>
#include <QList>
#include <QStringList>

namespace rot
{

class InteracaoRoteirizada : public Interacao
{
public:
    struct Mensagem {
        TipoMensagem tipo;
        QString texto;
    };

    // Answer to questions when the script has none left (the batch tool's --sim gives Sim).
    void setRespostaPadrao(Resposta r) { respostaPadrao_ = r; }
    void enfileiraResposta(Resposta r) { respostas_.append(r); }
    void enfileiraArquivo(const QString& caminho) { arquivos_.append(caminho); }
    // Also echo every message to a sink (the batch tool prints them).
    void setEco(std::function<void(const Mensagem&)> eco) { eco_ = std::move(eco); }

    const QList<Mensagem>& mensagens() const { return mensagens_; }
    QStringList textos() const;
    const QStringList& progresso() const { return progresso_; }
    int eventosProcessados() const { return eventos_; }
    bool progressoVisivel() const { return progressoVisivel_; }

    Resposta mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes = Botoes::Ok) override;
    QString arquivoParaSalvar(const QString& titulo, const QString& filtro, const QString& extensaoPadrao,
        const QString& inicial = {}) override;
    QString arquivoParaAbrir(
        const QString& titulo, const QString& filtro, const QString& inicial = {}) override;
    void progressoInicia(int maximo, const QString& texto) override;
    void progressoAvanca(int posicao, const QString& texto = {}) override;
    void progressoTermina() override;
    void processaEventos() override { ++eventos_; }

    // What the last file chooser was asked with: title, filter, default extension.
    QStringList ultimoSeletor() const { return ultimoSeletor_; }

private:
    QString proximoArquivo();
    Resposta respostaPadrao_ = Resposta::Nao;
    QList<Resposta> respostas_;
    QStringList arquivos_;
    QList<Mensagem> mensagens_;
    QStringList progresso_;
    QStringList ultimoSeletor_;
    std::function<void(const Mensagem&)> eco_;
    int eventos_ = 0;
    bool progressoVisivel_ = false;
};

} // namespace rot
