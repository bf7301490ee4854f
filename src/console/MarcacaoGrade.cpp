#include "console/MarcacaoGrade.h"

#include "common/Error.h"
#include "common/Interacao.h"
#include "common/ModeloGrade.h"
#include "console/FiltroGrade.h"

namespace rot
{

bool novaMarca(ModoMarcacao modo, bool atual)
{
    switch (modo) {
    case ModoMarcacao::Desmarca:
        return false;
    case ModoMarcacao::Marca:
        return true;
    case ModoMarcacao::Inverte:
        return !atual;
    }
    return atual;
}

void marcaExibidas(const FiltroGrade& grade, ModoMarcacao modo)
{
    ModeloGrade& modelo = *grade.modelo();
    // The shown rows are taken before any tick changes, so a grid sorted by its tick
    // column does not reorder rows under the walk.
    const QList<int> linhas = grade.linhasExibidas();
    QList<bool> valores;
    valores.reserve(linhas.size());
    for (int linha : linhas)
        valores.append(novaMarca(modo, modelo.marcado(linha)));
    modelo.defineMarcas(linhas, valores);
}

namespace
{
QString textoProgresso(ModoMarcacao modo)
{
    switch (modo) {
    case ModoMarcacao::Desmarca:
        return QStringLiteral("Desmarcando registros...");
    case ModoMarcacao::Marca:
        return QStringLiteral("Selecionando registros...");
    case ModoMarcacao::Inverte:
        return QStringLiteral("Invertendo seleção de registros...");
    }
    return {};
}

// The list's display is suspended during the walk: the ticks set so far are shown
// and the panel is hidden when the walk ends, however it ends.
class Caminhada
{
public:
    Caminhada(ModeloGrade& modelo, Interacao& interacao)
        : modelo_(modelo)
        , interacao_(interacao)
    {
    }
    ~Caminhada()
    {
        modelo_.defineMarcas(linhas_, valores_);
        interacao_.progressoTermina();
    }
    Caminhada(const Caminhada&) = delete;
    Caminhada& operator=(const Caminhada&) = delete;

    void marca(int linha, bool valor)
    {
        linhas_.append(linha);
        valores_.append(valor);
    }

private:
    ModeloGrade& modelo_;
    Interacao& interacao_;
    QList<int> linhas_;
    QList<bool> valores_;
};
} // namespace

void MarcaRegistros(const FiltroGrade& grade, ModoMarcacao modo, Interacao& interacao)
{
    ModeloGrade& modelo = *grade.modelo();
    try {
        const QList<int> linhas = grade.linhasExibidas();
        // The bar counts the rows done: it ends full, at the number of rows walked.
        interacao.progressoInicia(int(linhas.size()), textoProgresso(modo));
        Caminhada caminhada(modelo, interacao);
        for (int i = 0; i < linhas.size(); ++i) {
            caminhada.marca(linhas[i], novaMarca(modo, modelo.marcado(linhas[i])));
            interacao.progressoAvanca(i + 1);
            interacao.processaEventos();
        }
    } catch (const Error& e) {
        interacao.erro(QStringLiteral("Ocorreu o seguinte erro: ") + e.message());
    }
}

} // namespace rot
