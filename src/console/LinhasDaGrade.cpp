#include "console/LinhasDaGrade.h"

#include "common/ModeloGrade.h"
#include "console/FiltroGrade.h"

namespace rot
{

namespace
{
LinhasGrade linhasDoModelo(const ModeloGrade* modelo, QList<int> linhas)
{
    const int quantidade = int(linhas.size());
    return { quantidade, [modelo, linhas = std::move(linhas)](int linha, const QString& campo) {
                return modelo->valor(linhas.at(linha), campo);
            } };
}
} // namespace

LinhasGrade linhasExibidas(const FiltroGrade& grade)
{
    return linhasDoModelo(grade.modelo(), grade.linhasExibidas());
}

LinhasGrade linhasMarcadasExibidas(const FiltroGrade& grade)
{
    QList<int> marcadas;
    for (int linha : grade.linhasExibidas())
        if (grade.modelo()->marcado(linha))
            marcadas.append(linha);
    return linhasDoModelo(grade.modelo(), std::move(marcadas));
}

LinhasGrade linhasAindaMarcadas(const LinhasGrade& linhas)
{
    QList<int> marcadas;
    for (int i = 0; i < linhas.quantidade; ++i)
        if (linhas.valor(i, QStringLiteral("SELECIONADO")).toInt() == 1)
            marcadas.append(i);
    const int quantidade = int(marcadas.size());
    return { quantidade, [linhas, marcadas = std::move(marcadas)](int linha, const QString& campo) {
                return linhas.valor(marcadas.at(linha), campo);
            } };
}

QList<qlonglong> chavesDe(const LinhasGrade& linhas, const QString& campo)
{
    QList<qlonglong> chaves;
    chaves.reserve(linhas.quantidade);
    for (int i = 0; i < linhas.quantidade; ++i) {
        const QVariant v = linhas.valor(i, campo);
        if (!v.isNull())
            chaves.append(v.toLongLong());
    }
    return chaves;
}

} // namespace rot
