#include "common/JsonOrdenado.h"

namespace rot
{

JsonOrdenado::JsonOrdenado(bool valor)
    : tipo_(Tipo::Booleano)
    , booleano_(valor)
{
}

JsonOrdenado::JsonOrdenado(int valor)
    : tipo_(Tipo::Inteiro)
    , inteiro_(valor)
{
}

JsonOrdenado::JsonOrdenado(qlonglong valor)
    : tipo_(Tipo::Inteiro)
    , inteiro_(valor)
{
}

JsonOrdenado::JsonOrdenado(const QString& valor)
    : tipo_(Tipo::Texto)
    , texto_(valor)
{
}

JsonOrdenado::JsonOrdenado(const char* valor)
    : tipo_(Tipo::Texto)
    , texto_(QString::fromUtf8(valor))
{
}

JsonOrdenado JsonOrdenado::objeto(std::initializer_list<Par> pares)
{
    JsonOrdenado o;
    o.tipo_ = Tipo::Objeto;
    for (const Par& p : pares)
        o.insere(p.first, p.second);
    return o;
}

JsonOrdenado JsonOrdenado::lista(std::initializer_list<JsonOrdenado> elementos)
{
    JsonOrdenado l;
    l.tipo_ = Tipo::Lista;
    l.elementos_ = QList<JsonOrdenado>(elementos);
    return l;
}

JsonOrdenado& JsonOrdenado::insere(const QString& chave, JsonOrdenado valor)
{
    tipo_ = Tipo::Objeto;
    for (Par& p : pares_)
        if (p.first == chave) {
            p.second = std::move(valor);
            return *this;
        }
    pares_.append({ chave, std::move(valor) });
    return *this;
}

JsonOrdenado& JsonOrdenado::acrescenta(JsonOrdenado valor)
{
    tipo_ = Tipo::Lista;
    elementos_.append(std::move(valor));
    return *this;
}

JsonOrdenado JsonOrdenado::valor(const QString& chave) const
{
    for (const Par& p : pares_)
        if (p.first == chave)
            return p.second;
    return {};
}

QByteArray textoJson(const QString& s)
{
    static const char hex[] = "0123456789abcdef";
    const auto escapa = [](QByteArray& out, char16_t u) {
        out += "\\u";
        out += hex[(u >> 12) & 0xf];
        out += hex[(u >> 8) & 0xf];
        out += hex[(u >> 4) & 0xf];
        out += hex[u & 0xf];
    };
    QByteArray out;
    out.reserve(s.size() + 2);
    out += '"';
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        if (u >= 0x80) {
            // A surrogate without its partner has no UTF-8 form: escaped as its code unit.
            if (QChar::isHighSurrogate(u) && i + 1 < s.size()
                && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
                out += QStringView(s).mid(i, 2).toUtf8();
                ++i;
            } else if (QChar::isSurrogate(u)) {
                escapa(out, u);
            } else {
                out += QStringView(s).mid(i, 1).toUtf8();
            }
            continue;
        }
        switch (u) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20)
                escapa(out, u);
            else
                out += char(u);
        }
    }
    out += '"';
    return out;
}

void JsonOrdenado::escreve(QByteArray& out) const
{
    switch (tipo_) {
    case Tipo::Nulo:
        out += "null";
        break;
    case Tipo::Booleano:
        out += booleano_ ? "true" : "false";
        break;
    case Tipo::Inteiro:
        out += QByteArray::number(inteiro_);
        break;
    case Tipo::Texto:
        out += textoJson(texto_);
        break;
    case Tipo::Objeto:
        out += '{';
        for (qsizetype i = 0; i < pares_.size(); ++i) {
            if (i > 0)
                out += ',';
            out += textoJson(pares_[i].first);
            out += ':';
            pares_[i].second.escreve(out);
        }
        out += '}';
        break;
    case Tipo::Lista:
        out += '[';
        for (qsizetype i = 0; i < elementos_.size(); ++i) {
            if (i > 0)
                out += ',';
            elementos_[i].escreve(out);
        }
        out += ']';
        break;
    }
}

QByteArray JsonOrdenado::compacto() const
{
    QByteArray out;
    escreve(out);
    return out;
}

} // namespace rot
