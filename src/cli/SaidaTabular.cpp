#include "cli/SaidaTabular.h"

#include "common/TextoValor.h"

#include <QStringList>
#include <algorithm>

namespace rot::cli {

namespace {

QString campoCsv(const QString& texto)
{
    // quoted when a reader could split or trim it otherwise
    const bool aspas = texto.contains(u',') || texto.contains(u'"') || texto.contains(u'\n') || texto.contains(u'\r')
        || (!texto.isEmpty() && (texto.front().isSpace() || texto.back().isSpace()));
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

QString textoTabela(const Result& r)
{
    const int colunas = r.columnCount();
    QList<QStringList> celulas;
    QList<qsizetype> largura(colunas, 0);
    QList<bool> direita(colunas, false);
    QStringList cabecalho;
    for (int c = 0; c < colunas; ++c) {
        cabecalho << r.columnName(c).toUpper();
        largura[c] = cabecalho.back().size();
    }
    for (int row = 0; row < r.rowCount(); ++row) {
        QStringList linha;
        for (int c = 0; c < colunas; ++c) {
            const QVariant v = r.value(row, c);
            direita[c] = direita[c] || valorNumerico(v);
            // one line per row, whatever the text holds
            QString t = textoValorPrograma(v);
            t.replace(u'\n', u' ').replace(u'\r', u' ');
            largura[c] = std::max(largura[c], t.size());
            linha << t;
        }
        celulas << linha;
    }
    const auto monta = [&](const QStringList& linha) {
        QStringList partes;
        for (int c = 0; c < colunas; ++c)
            partes << (direita[c] ? linha[c].rightJustified(largura[c]) : linha[c].leftJustified(largura[c]));
        QString texto = partes.join(QStringLiteral("  "));
        while (texto.endsWith(u' '))
            texto.chop(1);
        return texto + u'\n';
    };
    QString out = monta(cabecalho);
    QStringList tracos;
    for (int c = 0; c < colunas; ++c)
        tracos << QString(largura[c], u'-');
    out += tracos.join(QStringLiteral("  ")) + u'\n';
    for (const QStringList& linha : celulas)
        out += monta(linha);
    out += QStringLiteral("(%1 %2)\n").arg(r.rowCount()).arg(r.rowCount() == 1 ? QStringLiteral("linha") : QStringLiteral("linhas"));
    return out;
}

} // namespace rot::cli
