#pragma once
// Routes of one server: method and path pattern to a handler. A pattern segment
// ":name" takes any one segment, handed to the handler in Requisicao::parametros.
#include "Troca.h"

#include <functional>
#include <QStringList>

namespace servicos
{

using Tratador = std::function<Resposta(const Requisicao&)>;

// The request's path segments: split as sent, then each decoded (a document such as
// "12.345.678/0001-90" sent encoded is one segment).
QStringList segmentosRequisicao(const Requisicao& r);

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
