/*
 * Finds the value of a named key in JSON text by walking it in the order it was written. The text
 * is first reduced to ASCII and checked by QJsonDocument; Leitor then parses the same bytes again
 * into a tree of No, which procura searches depth first. Leitor has no error handling of its own,
 * so it must be given only text that passed that check.
 */
#include "monitoring/CamposJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <utility>

namespace rot::monitoring
{

namespace
{

// Ends the whole search with an empty result, as a parse error does.
struct FimBusca {
};

// A JSON value that keeps its pairs in the order of the text (QJsonObject sorts them).
struct No {
    enum Tipo { Nulo, Texto, Objeto, Lista } tipo = Nulo;
    QString texto; // strings decoded, numbers and booleans as written
    QList<std::pair<QString, No>> pares;
    QList<No> itens;
};

// Reads text that QJsonDocument already accepted, so it only has to follow the grammar.
class Leitor
{
public:
    explicit Leitor(const QByteArray& t)
        : t_(t)
    {
    }
    No valor()
    {
        espacos();
        No n;
        const char c = atual();
        if (c == '{') {
            n.tipo = No::Objeto;
            ++i_;
            espacos();
            if (atual() == '}') {
                ++i_;
                return n;
            }
            for (;;) {
                espacos();
                QString chave = texto();
                espacos();
                ++i_; // ':'
                n.pares.append({ chave, valor() });
                espacos();
                // Consumes either the closing brace or the comma before the next pair; the check
                // already done rules out anything else.
                if (t_.at(i_++) == '}')
                    return n;
            }
        }
        if (c == '[') {
            n.tipo = No::Lista;
            ++i_;
            espacos();
            if (atual() == ']') {
                ++i_;
                return n;
            }
            for (;;) {
                n.itens.append(valor());
                espacos();
                if (t_.at(i_++) == ']')
                    return n;
            }
        }
        if (c == '"') {
            n.tipo = No::Texto;
            n.texto = texto();
            return n;
        }
        const qsizetype inicio = i_;
        // Numbers are cut out as written, so 12.50 stays "12.50" instead of passing through a
        // double.
        while (i_ < t_.size() && !QByteArrayView(",]} \t\r\n").contains(t_.at(i_)))
            ++i_;
        const QByteArray literal = t_.mid(inicio, i_ - inicio);
        if (literal != "null") {
            n.tipo = No::Texto;
            n.texto = QString::fromLatin1(literal);
        }
        return n;
    }

private:
    char atual() const { return i_ < t_.size() ? t_.at(i_) : '\0'; }
    void espacos()
    {
        while (i_ < t_.size() && QByteArrayView(" \t\r\n").contains(t_.at(i_)))
            ++i_;
    }
    // A string token, decoded by the JSON reader itself.
    QString texto()
    {
        const qsizetype inicio = i_++;
        // A backslash skips two characters, so the escaped quote in "a\"b" does not end the token.
        while (t_.at(i_) != '"')
            i_ += t_.at(i_) == '\\' ? 2 : 1;
        ++i_;
        // Wrapped in brackets because the reader is given an array as the top-level value; its
        // first element is the decoded string.
        const QByteArray token = '[' + t_.mid(inicio, i_ - inicio) + ']';
        return QJsonDocument::fromJson(token).array().first().toString();
    }

    const QByteArray t_;
    qsizetype i_ = 0;
};

QString procura(const No& objeto, const QString& chave)
{
    for (const auto& [nome, v] : objeto.pares) {
        QString achado;
        if (v.tipo == No::Objeto) {
            achado = procura(v, chave);
        } else if (v.tipo == No::Lista) {
            // Order decides the result: searching "data", {"data":"7","itens":[]} gives "7", but
            // {"itens":[],"data":"7"} gives nothing.
            if (v.itens.isEmpty() || v.itens.first().tipo != No::Objeto)
                throw FimBusca {};
            achado = procura(v.itens.first(), chave);
        } else if (nome.trimmed().compare(chave, Qt::CaseInsensitive) == 0) {
            achado = v.texto;
        }
        if (!achado.isEmpty())
            return achado;
    }
    return {};
}

} // namespace

QString getCamposJsonString(const QString& json, const QString& value)
{
    QByteArray ascii;
    ascii.reserve(json.size());
    // Replacing characters one for one keeps the structure intact, since JSON's own punctuation is
    // ASCII.
    for (const QChar c : json)
        ascii.append(c.unicode() < 128 ? char(c.unicode()) : '?');
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(ascii, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    try {
        return procura(Leitor(ascii.trimmed()).valor(), value.trimmed());
    } catch (const FimBusca&) {
        return {};
    }
}

} // namespace rot::monitoring
