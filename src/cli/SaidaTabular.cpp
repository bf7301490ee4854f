#include "cli/SaidaTabular.h"

#include "common/TextoValor.h"

#include <algorithm>
#include <QStringList>

namespace rot::cli
{

namespace
{

QString campoCsv(const QString& texto)
{
    // quoted when a reader could split or trim it otherwise
    const bool aspas = texto.contains(u',') || texto.contains(u'"') || texto.contains(u'\n')
        || texto.contains(u'\r') || (!texto.isEmpty() && (texto.front().isSpace() || texto.back().isSpace()));
    if (!aspas)
        return texto;
    QString t = texto;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

} // namespace

QString textoCsv(const Result& r)
{
    QString out;
    QStringList linha;
    for (const QString& nome : r.columnNames())
        linha << campoCsv(nome.toUpper());
    out += linha.join(u',') + u'\n';
    for (int row = 0; row < r.rowCount(); ++row) {
        linha.clear();
        for (int c = 0; c < r.columnCount(); ++c)
            linha << campoCsv(textoValorPrograma(r.value(row, c)));
        out += linha.join(u',') + u'\n';
    }
    return out;
}

QString textoCsv(const QStringList& campos, const QList<QVector<QVariant>>& linhas)
{
    QString out;
    QStringList linha;
    for (const QString& nome : campos)
        linha << campoCsv(nome.toUpper());
    out += linha.join(u',') + u'\n';
    for (const QVector<QVariant>& valores : linhas) {
        linha.clear();
        for (const QVariant& v : valores)
            linha << campoCsv(textoValorPrograma(v));
        out += linha.join(u',') + u'\n';
    }
    return out;
}

} // namespace rot::cli
