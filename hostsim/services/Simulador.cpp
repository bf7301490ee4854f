/*
 * Brings the whole simulation up in one constructor and holds it until destruction. Each service
 * loads its part of the scenario before its own listener opens, so no request meets a half-loaded
 * service, and the control listener opens last, over a complete list. A failure anywhere leaves as
 * one std::runtime_error that names the service or the control port.
 */
#include "Simulador.h"

#include "ServidorControle.h"

#include <stdexcept>

namespace servicos
{

Simulador::Simulador(const Opcoes& opcoes)
    : cenario_(opcoes.cenario.isEmpty() ? Cenario() : Cenario::carrega(opcoes.cenario))
    , servicos_(criaServicos())
{
    for (const auto& servico : servicos_) {
        try {
            servico->carrega(cenario_);
        } catch (const std::exception& e) {
            throw std::runtime_error(QStringLiteral("cenário do serviço %1: %2")
                                         .arg(servico->nome(), QString::fromUtf8(e.what()))
                                         .toStdString());
        }
        auto servidor = std::make_unique<ServidorServico>(*servico);
        try {
            servidor->escuta(opcoes.portasLivres ? 0 : servico->portaPadrao());
        } catch (const std::exception& e) {
            throw std::runtime_error(QStringLiteral("serviço %1: %2")
                                         .arg(servico->nome(), QString::fromUtf8(e.what()))
                                         .toStdString());
        }
        servidores_.push_back(std::move(servidor));
    }
    controle_ = std::make_unique<ServidorControle>(*this);
    // An explicit port wins over portasLivres: 9000 stays 9000 either way, while -1 becomes 0 with
    // portasLivres and 18089 without.
    const quint16 portaControle = opcoes.portaControle >= 0 ? quint16(opcoes.portaControle)
        : opcoes.portasLivres                               ? quint16(0)
                                                            : kPortaControle;
    try {
        controle_->escuta(portaControle);
    } catch (const std::exception& e) {
        throw std::runtime_error(
            QStringLiteral("controle: %1").arg(QString::fromUtf8(e.what())).toStdString());
    }
}

// Defined here because the header only declares ServidorControle, and unique_ptr needs the full
// type to delete it.
Simulador::~Simulador() = default;

ServidorServico* Simulador::servidor(const QString& nome) const
{
    for (const auto& s : servidores_) {
        if (s->servico().nome() == nome)
            return s.get();
    }
    // An unknown name gives null, so callers must test the result.
    return nullptr;
}

void Simulador::reinicia()
{
    for (const auto& s : servidores_) {
        s->servico().reinicia();
        // The default mode is Normal, which also reopens a listener that Recusar had closed.
        s->defineModo({});
        s->limpaRequisicoes();
    }
}

} // namespace servicos
