/*
 * Looks up values in a request and builds the common answers, where a lookup takes the first match
 * and returns null only for an absent name, so a present but valueless one comes back empty.
 */
#include "Troca.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace servicos
{

QString Requisicao::valorConsulta(const QString& nome) const
{
    for (const auto& [n, v] : consulta) {
        if (n == nome)
            return v.isNull() ? QStringLiteral("") : v;
    }
    return {};
}

QByteArray Requisicao::cabecalho(const QByteArray& nome) const
{
    // Stored header names are already in lower case, so only the name asked for is folded:
    // "Authorization" finds "authorization".
    const QByteArray procurado = nome.toLower();
    for (const auto& [n, v] : cabecalhos) {
        if (n == procurado)
            return v.isNull() ? QByteArray("") : v;
    }
    return {};
}

Resposta Resposta::texto(int status, const QString& texto)
{
    return { status, { { "Content-Type", "text/plain; charset=utf-8" } }, texto.toUtf8() };
}

Resposta Resposta::json(int status, const QByteArray& json)
{
    return { status, { { "Content-Type", "application/json; charset=utf-8" } }, json };
}

Resposta Resposta::erroJson(int status, const QString& mensagem)
{
    return json(status, QJsonDocument(QJsonObject { { "erro", mensagem } }).toJson(QJsonDocument::Compact));
}

Resposta Resposta::vazia(int status)
{
    return { status, {}, {} };
}

} // namespace servicos
