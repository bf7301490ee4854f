#include "export/FormataCampo.h"

#include "common/Texto.h"

namespace rot
{

namespace
{

// As the system trims: blanks and control characters at both ends.
QString apara(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= u' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

} // namespace

QString FormataCampo(const QString& texto, char tipo, int largura)
{
    const QString valor = apara(texto);
    return tipo == 'N' ? PreencheEsquerda(valor, largura, u'0') : PreencheDireita(valor, largura, u' ');
}

} // namespace rot
