#include "common/http/UrlConsulta.h"

namespace rot::http
{

QUrl montaUrl(const QString& base, const ValoresConsulta& valores)
{
    QUrl url(base, QUrl::StrictMode);
    // QUrlQuery leaves '+' as it is (servers read it as a space): each name and value is
    // encoded here and the query set already encoded.
    QByteArray consulta = url.query(QUrl::FullyEncoded).toLatin1();
    for (const auto& [nome, valor] : valores) {
        if (!consulta.isEmpty())
            consulta += '&';
        consulta += QUrl::toPercentEncoding(nome) + '=' + QUrl::toPercentEncoding(valor);
    }
    if (!consulta.isEmpty())
        url.setQuery(QString::fromLatin1(consulta), QUrl::StrictMode);
    return url;
}

} // namespace rot::http
