#include "monitoring/Mascara.h"

#include "common/http/Segredos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rot::monitoring
{

namespace
{

// Short values (a three-digit code) would mask unrelated numbers; they are never put in
// a text anyway, only in headers.
constexpr qsizetype kMenorSegredo = 4;

bool chaveSecreta(const QString& chave)
{
    return http::nomeSecreto(chave) || chave.compare(QLatin1String("uuid"), Qt::CaseInsensitive) == 0;
}

QJsonValue mascaraJson(const QJsonValue& valor, bool& mudou)
{
    if (valor.isObject()) {
        QJsonObject o = valor.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (chaveSecreta(it.key()) && !it.value().isObject() && !it.value().isArray()) {
                if (it.value() != QJsonValue(QString::fromLatin1(http::kMascara))) {
                    it.value() = QString::fromLatin1(http::kMascara);
                    mudou = true;
                }
            } else {
                it.value() = mascaraJson(it.value(), mudou);
            }
        }
        return o;
    }
    if (valor.isArray()) {
        QJsonArray a = valor.toArray();
        for (auto it = a.begin(); it != a.end(); ++it)
            *it = mascaraJson(*it, mudou);
        return a;
    }
    return valor;
}

} // namespace

QString mascaraLog(const QString& texto, const QStringList& segredos)
{
    QString saida = texto;
    const QByteArray bytes = texto.toUtf8().trimmed();
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &erro);
    if (erro.error == QJsonParseError::NoError && (doc.isObject() || doc.isArray())) {
        bool mudou = false;
        const QJsonValue v
            = mascaraJson(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()), mudou);
        if (mudou)
            saida
                = QString::fromUtf8(v.isObject() ? QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)
                                                 : QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    } else if (!bytes.isEmpty()) {
        saida = QString::fromUtf8(http::mascaraCorpo(texto.toUtf8()));
    }
    for (const QString& segredo : segredos) {
        if (segredo.size() >= kMenorSegredo)
            saida.replace(segredo, QString::fromLatin1(http::kMascara));
    }
    return saida;
}

} // namespace rot::monitoring
