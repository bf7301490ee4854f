#include "host/LocalizadorGrade.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <vector>

namespace rot
{

bool LocalizadorGrade::carrega(const QString& arquivo, int indice)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // QSettings sorts groups; the language order of the file is what counts here.
    std::vector<std::pair<QString, QHash<QString, QString>>> secoes;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linha = in.readLine().trimmed();
        if (linha.isEmpty() || linha.startsWith(u';'))
            continue;
        if (linha.startsWith(u'[') && linha.endsWith(u']')) {
            secoes.emplace_back(linha.mid(1, linha.size() - 2), QHash<QString, QString> {});
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        if (igual > 0 && !secoes.empty())
            secoes.back().second.insert(linha.left(igual).trimmed(), linha.mid(igual + 1));
    }
    if (secoes.empty())
        return false;
    const auto& escolhida = secoes[std::min<size_t>(size_t(std::max(indice, 0)), secoes.size() - 1)];
    idioma_ = escolhida.first;
    textos_ = escolhida.second;
    ativo_ = true;
    return true;
}

QString LocalizadorGrade::traduz(const QString& chave, const QString& padrao) const
{
    return ativo_ ? textos_.value(chave, padrao) : padrao;
}

} // namespace rot
