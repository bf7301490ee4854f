#include "common/db/JuncaoResultados.h"

#include "common/Error.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

namespace rot
{

namespace
{

QString elementoDeArray(const char* t, int n)
{
    if (!t)
        return QStringLiteral("NULL");
    QString e = QString::fromUtf8(t, n);
    e.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + e + u'"';
}

} // namespace

QByteArray Result::chave(int row, const std::vector<int>& colunas) const
{
    // server text never holds a NUL: it ends each value
    QByteArray k;
    for (int c : colunas) {
        int n = 0;
        if (const char* t = texto(row, c, &n)) {
            k += '\1';
            k.append(t, n);
        } else {
            k += '\2';
        }
        k += '\0';
    }
    return k;
}

Result Result::junta(
    const Result& base, const QList<LigacaoJuncao>& ligacoes, const QList<ColunaJuncao>& colunas)
{
    auto j = std::make_shared<Juncao>();
    j->fontes.push_back(base);
    for (const LigacaoJuncao& l : ligacoes)
        j->fontes.push_back(l.linhas);
    for (const ColunaJuncao& c : colunas) {
        Juncao::Coluna coluna { c.nome, {} };
        for (const auto& [fonte, nome] : c.fontes) {
            if (fonte < 0 || size_t(fonte) >= j->fontes.size())
                throw Error(QStringLiteral("Coluna %1 de uma fonte inexistente (%2)").arg(c.nome).arg(fonte));
            coluna.fontes.emplace_back(fonte, j->fontes[size_t(fonte)].colunaObrigatoria(nome));
        }
        j->colunas.push_back(std::move(coluna));
    }

    // Each link indexed by its key; the base's key columns for it.
    std::vector<QHash<QByteArray, int>> indices(size_t(ligacoes.size()));
    std::vector<std::vector<int>> chavesBase;
    for (qsizetype i = 0; i < ligacoes.size(); ++i) {
        const LigacaoJuncao& l = ligacoes[i];
        if (l.chaves.size() != l.chavesBase.size() || l.chaves.isEmpty())
            throw Error(QStringLiteral("Chaves da junção não correspondem: %1 e %2")
                            .arg(l.chavesBase.join(u','), l.chaves.join(u',')));
        const std::vector<int> chaves = l.linhas.colunasObrigatorias(l.chaves);
        QHash<QByteArray, int>& indice = indices[size_t(i)];
        indice.reserve(l.linhas.rowCount());
        for (int row = 0; row < l.linhas.rowCount(); ++row) {
            const QByteArray k = l.linhas.chave(row, chaves);
            if (!indice.contains(k))
                indice.insert(k, row);
        }
        chavesBase.push_back(base.colunasObrigatorias(l.chavesBase));
    }

    for (size_t f = 1; f < j->fontes.size(); ++f) {
        const Result& l = j->fontes[f];
        std::vector<QVariant> valores;
        valores.reserve(size_t(l.rowCount()) * size_t(l.columnCount()));
        for (int row = 0; row < l.rowCount(); ++row)
            for (int c = 0; c < l.columnCount(); ++c)
                valores.push_back(l.value(row, c));
        j->valoresLigacoes.push_back(std::move(valores));
    }

    const size_t largura = j->fontes.size();
    j->linhas.reserve(size_t(base.rowCount()) * largura);
    std::vector<int> linha(largura);
    for (int row = 0; row < base.rowCount(); ++row) {
        linha[0] = row;
        bool fica = true;
        for (size_t i = 0; i < indices.size() && fica; ++i) {
            const auto it = indices[i].constFind(base.chave(row, chavesBase[i]));
            linha[i + 1] = it == indices[i].cend() ? -1 : *it;
            fica = linha[i + 1] >= 0 || !ligacoes[qsizetype(i)].obrigatoria;
        }
        if (fica)
            j->linhas.insert(j->linhas.end(), linha.begin(), linha.end());
    }

    Result r;
    r.juncao_ = std::move(j);
    return r;
}

QStringList Result::distintosComoArrays(const QStringList& colunas) const
{
    const std::vector<int> posicoes = colunasObrigatorias(colunas);
    QSet<QByteArray> vistas;
    std::vector<QStringList> elementos(posicoes.size());
    for (int row = 0; row < rowCount(); ++row) {
        QByteArray k = chave(row, posicoes);
        if (vistas.contains(k))
            continue;
        vistas.insert(std::move(k));
        for (size_t i = 0; i < posicoes.size(); ++i) {
            int n = 0;
            const char* t = texto(row, posicoes[i], &n);
            elementos[i] << elementoDeArray(t, n);
        }
    }
    QStringList arrays;
    for (const QStringList& e : elementos)
        arrays << u'{' + e.join(u',') + u'}';
    return arrays;
}

} // namespace rot
