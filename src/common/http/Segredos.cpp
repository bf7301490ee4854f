#include "common/http/Segredos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace rot::http
{

namespace
{

const QByteArray kMascaraBytes(kMascara);

bool cabecalhoSecreto(const QByteArray& nome)
{
    static const QList<QByteArray> sempre
        = { "authorization", "proxy-authorization", "cookie", "set-cookie", "www-authenticate" };
    const QByteArray minusculo = nome.toLower();
    return sempre.contains(minusculo) || nomeSecreto(QString::fromLatin1(nome));
}

// name=value&name=value, already encoded: secret-named values masked, the rest kept
// byte for byte.
QByteArray mascaraPares(const QByteArray& pares)
{
    QList<QByteArray> partes = pares.split('&');
    for (QByteArray& parte : partes) {
        const qsizetype igual = parte.indexOf('=');
        const QByteArray nome = igual < 0 ? parte : parte.left(igual);
        const QString decodificado = QUrl::fromPercentEncoding(QByteArray(nome).replace('+', ' '));
        if (igual >= 0 && nomeSecreto(decodificado))
            parte = nome + '=' + kMascaraBytes;
    }
    return partes.join('&');
}

// `mudou` is set when a value was masked, so a body with nothing secret is kept as sent.
QJsonValue mascaraJson(const QJsonValue& valor, bool& mudou)
{
    if (valor.isObject()) {
        QJsonObject objeto = valor.toObject();
        for (auto it = objeto.begin(); it != objeto.end(); ++it) {
            if (nomeSecreto(it.key()) && !it.value().isObject() && !it.value().isArray()) {
                mudou = mudou || it.value() != QJsonValue(QString::fromLatin1(kMascara));
                it.value() = QString::fromLatin1(kMascara);
            } else {
                it.value() = mascaraJson(it.value(), mudou);
            }
        }
        return objeto;
    }
    if (valor.isArray()) {
        QJsonArray lista = valor.toArray();
        for (auto it = lista.begin(); it != lista.end(); ++it)
            *it = mascaraJson(*it, mudou);
        return lista;
    }
    return valor;
}

QByteArray mascaraXml(const QByteArray& corpo)
{
    // <ns:senha attr="…">value</ns:senha>: the text between the tags is masked.
    static const QRegularExpression elemento(
        QStringLiteral(R"(<((?:[\w.-]+:)?([\w.-]+))(\s[^>]*)?>([^<]*)</\1\s*>)"));
    const QString texto = QString::fromUtf8(corpo);
    QString saida;
    qsizetype desde = 0;
    auto it = elemento.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!nomeSecreto(m.captured(2)))
            continue;
        saida += QStringView(texto).mid(desde, m.capturedStart(4) - desde);
        saida += QLatin1String(kMascara);
        desde = m.capturedEnd(4);
    }
    if (desde == 0)
        return corpo;
    saida += QStringView(texto).mid(desde);
    return saida.toUtf8();
}

} // namespace

bool nomeSecreto(QStringView nome)
{
    static const QStringList partes = { u"senha"_qs, u"password"_qs, u"passwd"_qs, u"pwd"_qs, u"token"_qs,
        u"key"_qs, u"chave"_qs, u"secret"_qs, u"segredo"_qs, u"auth"_qs, u"credential"_qs, u"signature"_qs,
        u"assinatura"_qs, u"cookie"_qs, u"session"_qs,
        // PathFind's account carries its password as a "uuid".
        u"uuid"_qs };
    for (const QString& parte : partes) {
        if (nome.contains(parte, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QUrl mascaraUrl(const QUrl& url)
{
    QUrl copia = url;
    if (!copia.password().isEmpty())
        copia.setPassword(QString::fromLatin1(kMascara));
    if (copia.hasQuery())
        copia.setQuery(
            QString::fromLatin1(mascaraPares(copia.query(QUrl::FullyEncoded).toLatin1())), QUrl::StrictMode);
    if (copia.hasFragment())
        copia.setFragment(QString::fromLatin1(mascaraPares(copia.fragment(QUrl::FullyEncoded).toLatin1())),
            QUrl::StrictMode);
    return copia;
}

QString urlMascarada(const QUrl& url)
{
    return mascaraUrl(url).toString(QUrl::FullyEncoded);
}

QByteArray mascaraCorpo(const QByteArray& corpo)
{
    const QByteArray aparado = corpo.trimmed();
    if (aparado.isEmpty())
        return corpo;
    if (aparado.startsWith('{') || aparado.startsWith('[')) {
        QJsonParseError erro;
        const QJsonDocument doc = QJsonDocument::fromJson(aparado, &erro);
        if (erro.error == QJsonParseError::NoError) {
            bool mudou = false;
            const QJsonValue mascarado
                = mascaraJson(doc.isObject() ? QJsonValue(doc.object()) : doc.array(), mudou);
            if (!mudou)
                return corpo;
            return mascarado.isObject() ? QJsonDocument(mascarado.toObject()).toJson(QJsonDocument::Compact)
                                        : QJsonDocument(mascarado.toArray()).toJson(QJsonDocument::Compact);
        }
        return corpo;
    }
    if (aparado.startsWith('<'))
        return mascaraXml(corpo);
    // A form body: one line of name=value pairs.
    static const QRegularExpression formulario(QStringLiteral(R"(^[^\s=&]+=[^\s&]*(&[^\s=&]+=[^\s&]*)*$)"));
    if (formulario.match(QString::fromLatin1(aparado)).hasMatch())
        return mascaraPares(aparado);
    return corpo;
}

HttpRequest mascaraSegredos(const HttpRequest& requisicao)
{
    HttpRequest copia = requisicao;
    copia.url = mascaraUrl(requisicao.url);
    if (!copia.password.isEmpty())
        copia.password = QString::fromLatin1(kMascara);
    if (!copia.token.isEmpty())
        copia.token = QString::fromLatin1(kMascara);
    for (auto& [nome, valor] : copia.headers) {
        if (cabecalhoSecreto(nome))
            valor = kMascaraBytes;
    }
    copia.body = mascaraCorpo(requisicao.body);
    return copia;
}

HttpReply mascaraSegredos(const HttpReply& resposta)
{
    HttpReply copia = resposta;
    copia.finalUrl = mascaraUrl(resposta.finalUrl);
    for (auto& [nome, valor] : copia.headers) {
        if (cabecalhoSecreto(nome))
            valor = kMascaraBytes;
        else if (nome.compare("location", Qt::CaseInsensitive) == 0)
            valor = mascaraUrl(QUrl::fromEncoded(valor)).toEncoded();
    }
    copia.body = mascaraCorpo(resposta.body);
    return copia;
}

namespace
{

QString textoCabecalhos(const HttpHeaders& headers)
{
    QString texto;
    for (const auto& [nome, valor] : headers)
        texto += QString::fromLatin1(nome) + u": "_qs + QString::fromUtf8(valor) + u'\n';
    return texto;
}

} // namespace

QString descreve(const HttpRequest& requisicao)
{
    const HttpRequest m = mascaraSegredos(requisicao);
    QString texto = QString::fromLatin1(m.method) + u' ' + m.url.toString(QUrl::FullyEncoded) + u'\n';
    if (m.auth == HttpAuth::Basic)
        texto += u"(autenticação básica: "_qs + m.user + u" / "_qs + m.password + u")\n"_qs;
    else if (m.auth == HttpAuth::Bearer)
        texto += u"(autenticação por token: "_qs + m.token + u")\n"_qs;
    texto += textoCabecalhos(m.headers);
    if (!m.body.isEmpty())
        texto += u'\n' + QString::fromUtf8(m.body);
    return texto;
}

QString descreve(const HttpReply& resposta)
{
    const HttpReply m = mascaraSegredos(resposta);
    QString texto = u"HTTP %1 %2 de %3 (%4 ms)\n"_qs.arg(m.status)
                        .arg(QString::fromLatin1(m.reason), m.finalUrl.toString(QUrl::FullyEncoded))
                        .arg(m.elapsedMs);
    texto += textoCabecalhos(m.headers);
    if (!m.body.isEmpty())
        texto += u'\n' + QString::fromUtf8(m.body);
    return texto;
}

} // namespace rot::http
