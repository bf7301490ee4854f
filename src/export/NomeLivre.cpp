#include "export/NomeLivre.h"

#include <QDir>

namespace rot
{

QString nomeComSufixo(const QString& raiz, int sufixo, const QString& extensao)
{
    return raiz + (sufixo > 0 ? u'_' + QString::number(sufixo) : QString()) + extensao;
}

QString publicaComNomeLivre(const QString& pasta, const std::function<QString()>& raiz,
    const QString& extensao, const std::function<bool(const QString& caminho)>& publicaSeLivre)
{
    const QDir dir(pasta);
    for (int sufixo = 0;; ++sufixo) {
        const QString caminho = dir.filePath(nomeComSufixo(raiz(), sufixo, extensao));
        if (publicaSeLivre(caminho))
            return caminho;
    }
}

} // namespace rot
