#pragma once
// One simulated outside service. A service is one file: a class deriving from Servico
// that registers its routes (on its own port) and its control routes (on the control
// port, under /<name>) in its constructor, plus one REGISTRA_SERVICO line. The program
// gives every registered service its listener, its modes and its request log.
#include "Cenario.h"
#include "Rotas.h"

#include <functional>
#include <memory>
#include <vector>

namespace servicos
{

class Servico
{
public:
    struct RotaControle {
        QByteArray metodo;
        QString padrao; // below /<name>
        Tratador tratador;
    };

    virtual ~Servico() = default;

    // Name on the command line's output and in the control API ("edoc").
    virtual QString nome() const = 0;
    virtual quint16 portaPadrao() const = 0;
    // Content type of the service's replies, also sent with the garbage of the "lixo" mode.
    virtual QByteArray tipoConteudo() const = 0;
    // Reads the service's part of the scenario once, at start; throws std::runtime_error on
    // bad data.
    virtual void carrega(const Cenario& cenario) = 0;
    // Back to the state carrega left.
    virtual void reinicia() = 0;

    const Rotas& rotas() const { return rotas_; }
    const QList<RotaControle>& rotasControle() const { return rotasControle_; }

protected:
    void rota(const QByteArray& metodo, const QString& padrao, Tratador tratador)
    {
        rotas_.adiciona(metodo, padrao, std::move(tratador));
    }
    void rotaControle(const QByteArray& metodo, const QString& padrao, Tratador tratador)
    {
        rotasControle_.append({ metodo, padrao, std::move(tratador) });
    }
    // The control call PUT /credenciais {"usuario": "...", "senha": "..."}, setting the two
    // texts given (members of the service's state, which outlives its routes).
    void rotaCredenciais(QString& usuario, QString& senha);

private:
    Rotas rotas_;
    QList<RotaControle> rotasControle_;
};

using FabricaServico = std::function<std::unique_ptr<Servico>()>;

// Adds a service to the program; used through REGISTRA_SERVICO.
bool registraServico(FabricaServico fabrica);

// One instance of every registered service, in the order of their default ports.
std::vector<std::unique_ptr<Servico>> criaServicos();

} // namespace servicos

#define REGISTRA_SERVICO(Classe)                                                                             \
    namespace                                                                                                \
    {                                                                                                        \
    const bool registrado##Classe = ::servicos::registraServico([] { return std::make_unique<Classe>(); });  \
    }
