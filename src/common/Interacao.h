#pragma once
// The one seam between the system's logic and its user: typed messages with an
// answer, file choosers, the progress panel and "let pending window messages run".
// Windows implement it with real dialogs; tests and the batch tool with scripted
// answers and recorded messages.
#include <QString>

namespace rot
{

enum class TipoMensagem { Informacao, Aviso, Erro, Confirmacao };
enum class Botoes { Ok, SimNao, OkCancelar };
enum class Resposta { Ok, Sim, Nao, Cancelar };

class Interacao
{
public:
    virtual ~Interacao() = default;

    virtual Resposta mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes = Botoes::Ok) = 0;
    // Empty text when the user cancels.
    virtual QString arquivoParaSalvar(const QString& titulo, const QString& filtro,
        const QString& extensaoPadrao, const QString& inicial = {})
        = 0;
    virtual QString arquivoParaAbrir(
        const QString& titulo, const QString& filtro, const QString& inicial = {})
        = 0;

    // The progress panel: shown with a maximum, moved, hidden.
    virtual void progressoInicia(int maximo, const QString& texto) = 0;
    virtual void progressoAvanca(int posicao, const QString& texto = {}) = 0;
    virtual void progressoTermina() = 0;
    // Lets pending window messages run, so a long loop keeps the window painted.
    virtual void processaEventos() = 0;

    // A question before an action: anything but Yes cancels.
    bool confirma(const QString& pergunta);
    void informa(const QString& texto) { mensagem(texto, TipoMensagem::Informacao); }
    void avisa(const QString& texto) { mensagem(texto, TipoMensagem::Aviso); }
    void erro(const QString& texto) { mensagem(texto, TipoMensagem::Erro); }
    // A refused precondition: "OPERAÇÃO NÃO PERMITIDA! " + the reason, then the
    // silent abort (rot::Abort).
    [[noreturn]] void recusa(const QString& motivo);
};

} // namespace rot
