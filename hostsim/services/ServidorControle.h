#pragma once
// The control listener: changes a service's data and mode, hands out and clears its
// request log, and puts everything back as loaded. JSON bodies, UTF-8.
//   PUT    /modo/<service>          {"modo":"normal|recusar|lento|lixo|status","atrasoMs":N,"status":N}
//   GET    /requisicoes/<service>   the log, oldest first
//   DELETE /requisicoes/<service>
//   POST   /reinicia
//   ...    /<service>/...           the service's own control routes
#include "Rotas.h"
#include "ServidorLocal.h"

namespace servicos
{

class Simulador;

class ServidorControle : public ServidorLocal
{
public:
    explicit ServidorControle(Simulador& simulador, QObject* pai = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Rotas rotas_;
};

} // namespace servicos
