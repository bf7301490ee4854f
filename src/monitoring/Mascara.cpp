#include "monitoring/Mascara.h"

#include "common/http/Segredos.h"

namespace rot::monitoring
{

namespace
{

// Short values (a three-digit code) would mask unrelated numbers; they are never put in
// a text anyway, only in headers.
constexpr qsizetype kMenorSegredo = 4;

} // namespace

QString mascaraLog(const QString& texto, const QStringList& segredos)
{
    QString saida = QString::fromUtf8(http::mascaraCorpo(texto.toUtf8()));
    for (const QString& segredo : segredos) {
        if (segredo.size() >= kMenorSegredo)
            saida.replace(segredo, QString::fromLatin1(http::kMascara));
    }
    return saida;
}

} // namespace rot::monitoring
