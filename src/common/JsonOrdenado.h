#pragma once
// A JSON value written with its keys in the order they were given. QJsonObject sorts its
// keys, so a body built with it lists them alphabetically whatever the operation says;
// this writer keeps the order and escapes strings byte for byte as
// QJsonDocument::Compact does, so the bytes a peer receives are fixed by the code alone.
#include <initializer_list>
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace rot
{

class JsonOrdenado
{
public:
    using Par = std::pair<QString, JsonOrdenado>;

    JsonOrdenado() = default; // null
    JsonOrdenado(std::nullptr_t) { }
    JsonOrdenado(bool valor);
    JsonOrdenado(int valor);
    JsonOrdenado(qlonglong valor);
    JsonOrdenado(const QString& valor);
    JsonOrdenado(const char* valor); // UTF-8

    // An object with its pairs in this order; an array with its elements.
    static JsonOrdenado objeto(std::initializer_list<Par> pares = {});
    static JsonOrdenado lista(std::initializer_list<JsonOrdenado> elementos = {});

    // An object's pair: added at the end, or its value replaced where it stands.
    JsonOrdenado& insere(const QString& chave, JsonOrdenado valor);
    // An array's element, added at the end.
    JsonOrdenado& acrescenta(JsonOrdenado valor);

    bool ehObjeto() const { return tipo_ == Tipo::Objeto; }
    bool ehLista() const { return tipo_ == Tipo::Lista; }
    // Number of pairs or elements (0 for a scalar).
    qsizetype tamanho() const { return ehObjeto() ? pares_.size() : elementos_.size(); }
    // The value of an object's key (null when absent).
    JsonOrdenado valor(const QString& chave) const;

    // The compact text, UTF-8.
    QByteArray compacto() const;

private:
    enum class Tipo { Nulo, Booleano, Inteiro, Texto, Objeto, Lista };
    void escreve(QByteArray& out) const;

    Tipo tipo_ = Tipo::Nulo;
    bool booleano_ = false;
    qlonglong inteiro_ = 0;
    QString texto_;
    QList<Par> pares_;
    QList<JsonOrdenado> elementos_;
};

// A string as QJsonDocument::Compact writes it, quotes included.
QByteArray textoJson(const QString& s);

} // namespace rot
