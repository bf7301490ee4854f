#pragma once
// The listener of one simulated service: answers through the service's routes, records
// every request it receives, and misbehaves as its mode says (refuse connections, answer
// late, answer garbage, fail with an HTTP status).
#include "Servico.h"
#include "ServidorLocal.h"

namespace servicos
{

enum class Modo { Normal, Recusar, Lento, Lixo, Status };

struct ConfiguracaoModo {
    Modo modo = Modo::Normal;
    int atrasoMs = 0; // Lento
    int status = 500; // Status
};

// Body of the "lixo" mode: neither XML nor JSON.
inline constexpr char kCorpoLixo[] = "%%LIXO%% \x01\x02 resposta corrompida <<< {{ ]] sem formato";

class ServidorServico : public ServidorLocal
{
public:
    ServidorServico(Servico& servico, QObject* pai = nullptr);

    Servico& servico() const { return servico_; }

    // Throws std::runtime_error when the service cannot listen again on its port.
    void defineModo(const ConfiguracaoModo& modo);
    const ConfiguracaoModo& modo() const { return modo_; }

    const QList<Requisicao>& requisicoes() const { return requisicoes_; }
    void limpaRequisicoes() { requisicoes_.clear(); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Servico& servico_;
    ConfiguracaoModo modo_;
    QList<Requisicao> requisicoes_;
};

} // namespace servicos
