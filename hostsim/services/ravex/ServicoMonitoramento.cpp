/*
 * Answers requests from a table of prepared replies keyed by method and path pattern. carrega
 * fills iniciais_ from the scenario and copies it to atuais_, which the control routes edit and
 * atende reads on each request. define keeps the table and the routes in step, storing a reply and
 * making sure its path is routed. Routes are never removed, so the reply is chosen at request time
 * and not when the route is made. Derived services add their own routes, their state and the
 * refusal test.
 */
#include "ravex/ServicoMonitoramento.h"

#include "Rotas.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <stdexcept>

namespace servicos
{

namespace
{

[[noreturn]] void invalido(const QString& texto)
{
    throw std::runtime_error(texto.toStdString());
}

// How a pattern matches a path, one letter a segment: "F" fixed, ":" a ":name" segment
// (a higher text is more specific); empty when it does not match. The ":name" values go
// to `parametros`.
QString encaixe(const QString& padrao, const QStringList& c, QMap<QString, QString>& parametros)
{
    const QStringList p = padrao.split(u'/', Qt::SkipEmptyParts);
    // A pattern must have as many segments as the path, and one with none, such as "/", matches
    // nothing.
    if (p.size() != c.size() || p.isEmpty())
        return {};
    QString perfil;
    QMap<QString, QString> achados;
    // Against viagens, 7, itens the pattern "/viagens/:id/itens" gives "F:F" with id = "7", and
    // "/viagens/7/itens" gives "FFF".
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i].startsWith(u':')) {
            achados.insert(p[i].mid(1), c[i]);
            perfil += u':';
        } else if (p[i] == c[i]) {
            perfil += u'F';
        } else {
            return {};
        }
    }
    // Handed over only after a full match, so a failed attempt leaves the caller's map untouched.
    parametros = achados;
    return perfil;
}

} // namespace

// Null when the header is absent or uses another scheme.
QString tokenPortador(const Requisicao& r)
{
    const QByteArray cabecalho = r.cabecalho("authorization");
    if (!cabecalho.startsWith("Bearer "))
        return {};
    return QString::fromUtf8(cabecalho.mid(7).trimmed());
}

ServicoMonitoramento::ServicoMonitoramento()
{
    rotaControle("PUT", "/resposta", [this](const Requisicao& r) {
        const QJsonDocument doc = QJsonDocument::fromJson(r.corpo);
        if (!doc.isObject())
            return Resposta::erroJson(
                400, QStringLiteral("corpo: {\"metodo\", \"caminho\", \"status\", \"corpo\"}"));
        try {
            // No folder is passed, so a control request that names an "arquivo" is refused with
            // 400. Only atuais_ changes, which lets the scenario's replies be restored.
            define(doc.object(), {}, atuais_);
        } catch (const std::exception& e) {
            return Resposta::erroJson(400, QString::fromUtf8(e.what()));
        }
        return Resposta::vazia();
    });
    // Returns to the scenario's replies instead of leaving none, and restarts the {{n}} counts.
    // The derived service's own state is not touched; reinicia does that.
    rotaControle("DELETE", "/resposta", [this](const Requisicao&) {
        atuais_ = iniciais_;
        atendidas_.clear();
        return Resposta::vazia();
    });
}

// A body that is not a JSON object gives an empty one, so callers see missing fields rather than
// an error.
QJsonObject ServicoMonitoramento::corpoJson(const Requisicao& r)
{
    return QJsonDocument::fromJson(r.corpo).object();
}

// "get" and "/a" give "GET /a"; with an empty path the result is the prefix "GET " that atende
// filters by.
QString ServicoMonitoramento::chave(const QByteArray& metodo, const QString& caminho)
{
    return QString::fromLatin1(metodo.toUpper()) + u' ' + caminho;
}

ServicoMonitoramento::RespostaCenario ServicoMonitoramento::leResposta(
    const QJsonObject& o, const QString& pasta) const
{
    RespostaCenario resposta;
    // A missing, non-numeric or fractional status also becomes 200; only a whole number outside
    // the range is refused.
    resposta.status = o.value("status").toInt(200);
    if (resposta.status < 100 || resposta.status > 599)
        invalido(QStringLiteral("status fora de 100 a 599: %1").arg(resposta.status));
    resposta.tipo = tipoConteudo();
    // "arquivo" wins over "corpo" when both are given, and the file is sent with the service's own
    // content type.
    if (o.contains("arquivo")) {
        const QString nome = o.value("arquivo").toString();
        // The file must lie directly in the service's folder: a "/" or a leading dot is refused,
        // so "../x" cannot name it.
        if (pasta.isEmpty() || nome.isEmpty() || nome.contains(u'/') || nome.startsWith(u'.'))
            invalido(QStringLiteral("arquivo \"%1\" fora da pasta do serviço no cenário").arg(nome));
        QFile arquivo(QDir(pasta).filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            invalido(QStringLiteral("%1: %2").arg(arquivo.fileName(), arquivo.errorString()));
        resposta.corpo = arquivo.readAll();
        return resposta;
    }
    // An object or array is written again as compact JSON and a string goes out as plain text. A
    // number, a boolean, null or no "corpo" leaves the body empty without an error.
    const QJsonValue corpo = o.value("corpo");
    if (corpo.isObject())
        resposta.corpo = QJsonDocument(corpo.toObject()).toJson(QJsonDocument::Compact);
    else if (corpo.isArray())
        resposta.corpo = QJsonDocument(corpo.toArray()).toJson(QJsonDocument::Compact);
    else if (corpo.isString()) {
        resposta.corpo = corpo.toString().toUtf8();
        resposta.tipo = "text/plain; charset=utf-8";
    }
    return resposta;
}

void ServicoMonitoramento::define(
    const QJsonObject& o, const QString& pasta, QHash<QString, RespostaCenario>& destino)
{
    const QByteArray metodo = o.value("metodo").toString().toUpper().toLatin1();
    const QString caminho = o.value("caminho").toString();
    if (metodo.isEmpty() || !caminho.startsWith(u'/'))
        invalido(QStringLiteral("resposta sem \"metodo\" ou com \"caminho\" que não começa com /"));
    // leResposta runs before the insertion, so an invalid definition throws and the earlier reply
    // for the key stays.
    destino.insert(chave(metodo, caminho), leResposta(o, pasta));
    roteia(metodo, caminho);
}

void ServicoMonitoramento::roteia(const QByteArray& metodo, const QString& caminho)
{
    const QString k = chave(metodo, caminho);
    // The scenario and the control port may define the same key many times, but it is routed once.
    // The handler captures just the method, so a new reply takes effect without a new route.
    if (roteadas_.contains(k))
        return;
    roteadas_.insert(k);
    rota(metodo, caminho, [this, metodo](const Requisicao& r) { return atende(metodo, r); });
}

Resposta ServicoMonitoramento::atende(const QByteArray& metodo, const Requisicao& r) const
{
    // Refused first, so a request without access learns nothing about which paths are defined and
    // does not advance {{n}}.
    if (const auto refusa = recusa(r))
        return *refusa;
    // The most specific of the answers now defined whose path matches; among equals, the
    // first path in text order, so the choice never depends on the hash's order.
    const QString prefixo = chave(metodo, QString());
    auto it = atuais_.constEnd();
    QString melhor;
    QString melhorCaminho;
    QMap<QString, QString> parametros;
    const QStringList segmentos = segmentosRequisicao(r);
    for (auto a = atuais_.constBegin(); a != atuais_.constEnd(); ++a) {
        if (!a.key().startsWith(prefixo))
            continue;
        const QString caminho = a.key().mid(prefixo.size());
        QMap<QString, QString> achados;
        const QString perfil = encaixe(caminho, segmentos, achados);
        // "F" sorts after ":", so the leftmost fixed segment decides: "FF:" beats "F:F", and both
        // beat "F::".
        if (perfil.isEmpty() || perfil < melhor || (perfil == melhor && caminho > melhorCaminho))
            continue;
        it = a;
        melhor = perfil;
        melhorCaminho = caminho;
        parametros = achados;
    }
    // Happens when a reply added by control was dropped, since its route remains.
    if (it == atuais_.constEnd())
        return Resposta::erroJson(
            404, QStringLiteral("Sem resposta definida para %1").arg(chave(metodo, r.caminho)));
    QByteArray corpo = it->corpo;
    for (auto p = parametros.constBegin(); p != parametros.constEnd(); ++p) {
        QByteArray valor = p.value().toUtf8();
        // The value is escaped to fit inside a JSON string, backslashes first so that those added
        // for the quotes are not doubled.
        valor.replace('\\', "\\\\").replace('"', "\\\"");
        corpo.replace("{{" + p.key().toUtf8() + "}}", valor);
    }
    // Counted per pattern and not per concrete path, starting at 1, and advanced even when the
    // body has no {{n}}.
    corpo.replace("{{n}}", QByteArray::number(++atendidas_[it.key()]));
    if (corpo.isEmpty() && (it->status == 204 || it->status == 304))
        return Resposta::vazia(it->status);
    return { it->status, { { "Content-Type", it->tipo } }, corpo };
}

void ServicoMonitoramento::carrega(const Cenario& cenario)
{
    const QJsonObject secao = cenario.secao(nome());
    // Comes before rotasProprias because a service's own route may depend on its section, as a
    // configurable token path does.
    carregaProprio(secao);
    rotasProprias();
    const QJsonValue lista = secao.value("respostas");
    // An absent list is accepted and means no replies; any other type stops the loading.
    if (!lista.isUndefined() && !lista.isArray())
        invalido(QStringLiteral("\"respostas\" deve ser uma lista"));
    int i = 0;
    for (const QJsonValue& v : lista.toArray()) {
        // Messages count from 1, so the first bad entry is reported as respostas[1].
        ++i;
        if (!v.isObject())
            invalido(QStringLiteral("respostas[%1] não é um objeto").arg(i));
        try {
            define(v.toObject(), cenario.pasta(nome()), iniciais_);
        } catch (const std::exception& e) {
            invalido(QStringLiteral("respostas[%1]: %2").arg(i).arg(QString::fromUtf8(e.what())));
        }
    }
    // Done after the whole list is read; from here on the control requests change only this copy.
    atuais_ = iniciais_;
}

void ServicoMonitoramento::reinicia()
{
    // Routes stay registered; replies and counts go back to the start, and then the derived
    // service restores its own state.
    atuais_ = iniciais_;
    atendidas_.clear();
    reiniciaProprio();
}

} // namespace servicos
