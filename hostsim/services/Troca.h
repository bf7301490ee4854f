#pragma once
// A request and an answer of the simulated services as plain values, so that a service
// is written without touching the HTTP server library.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <utility>

namespace servicos
{

struct Requisicao {
    QByteArray metodo;
    QString caminho; // decoded
    QString caminhoCodificado; // as sent: the routes split it before decoding, so an encoded "/" stays in its
                               // segment
    QList<std::pair<QString, QString>> consulta; // decoded, in order
    QList<std::pair<QByteArray, QByteArray>> cabecalhos; // names in lower case, in order
    QByteArray corpo;
    QMap<QString, QString> parametros; // the ":name" segments of the route that matched

    QString valorConsulta(const QString& nome) const; // first value, null when absent
    QByteArray cabecalho(const QByteArray& nome) const; // first value (any case), null when absent
};

struct Resposta {
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> cabecalhos;
    QByteArray corpo;
    // Held back this long before it is sent (added to the slow mode's delay).
    int atrasoMs = 0;

    static Resposta texto(int status, const QString& texto);
    static Resposta json(int status, const QByteArray& json);
    static Resposta erroJson(int status, const QString& mensagem);
    static Resposta vazia(int status = 204);
};

} // namespace servicos
