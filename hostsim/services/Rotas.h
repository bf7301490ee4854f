#pragma once
// Routes of one server: method and path pattern to a handler. A pattern segment
// ":name" takes any one segment, handed to the handler in Requisicao::parametros.
#include "Troca.h"

#include <functional>
#include <QStringList>

namespace servicos
{

using Tratador = std::function<Resposta(const Requisicao&)>;

class Rotas
{
public:
    void adiciona(const QByteArray& metodo, const QString& padrao, Tratador tratador);

    // The handler's answer; 404 for an unknown path, 405 for a known path asked with
    // another method.
    Resposta atende(Requisicao requisicao) const;

private:
    struct Rota {
        QByteArray metodo;
        QStringList segmentos;
        Tratador tratador;
    };
    QList<Rota> rotas_;
};

} // namespace servicos
