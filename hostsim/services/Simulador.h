#pragma once
// The whole program: every registered service on its loopback port and the control
// listener that drives them.
#include "Cenario.h"
#include "ServidorServico.h"

#include <memory>
#include <vector>

namespace servicos
{

class ServidorControle;

class Simulador
{
public:
    struct Opcoes {
        QString cenario; // folder; empty: no scenario
        bool portasLivres = false;
        int portaControle = -1; // -1: the default (18089), or a free one with portasLivres
    };

    static constexpr quint16 kPortaControle = 18089;

    // Loads the scenario and starts listening; throws std::runtime_error with the reason.
    explicit Simulador(const Opcoes& opcoes);
    ~Simulador();

    const std::vector<std::unique_ptr<ServidorServico>>& servidores() const { return servidores_; }
    ServidorServico* servidor(const QString& nome) const;
    const ServidorControle& controle() const { return *controle_; }

    // Back to the scenario as loaded at start: data, modes normal, logs empty.
    void reinicia();

private:
    Cenario cenario_;
    std::vector<std::unique_ptr<Servico>> servicos_;
    std::vector<std::unique_ptr<ServidorServico>> servidores_;
    std::unique_ptr<ServidorControle> controle_;
};

} // namespace servicos
