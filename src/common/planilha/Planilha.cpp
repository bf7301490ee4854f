#include "common/planilha/Planilha.h"

#include "common/Error.h"
#include "common/planilha/DataExcel.h"
#include "common/PublicacaoArquivo.h"

#include <algorithm>
#include <cmath>

namespace rot
{

namespace
{

const QString contexto = QStringLiteral("planilha");

void validaNomeAba(const QString& nome)
{
    static const QString proibidos = QStringLiteral(":\\/?*[]");
    const bool caracterProibido
        = std::any_of(nome.begin(), nome.end(), [](QChar c) { return proibidos.contains(c); });
    if (nome.isEmpty() || nome.size() > 31 || caracterProibido || nome.startsWith(u'\'')
        || nome.endsWith(u'\''))
        throw Error(QStringLiteral("Nome de aba inválido: \"%1\"").arg(nome), contexto);
}

} // namespace

Planilha::Planilha(int linhasMaximas, int colunasMaximas)
    : linhasMaximas_(linhasMaximas)
    , colunasMaximas_(colunasMaximas)
{
}

void Planilha::adicionaAba(const QString& nome)
{
    validaNomeAba(nome);
    for (const Aba& aba : abas_)
        if (aba.nome.compare(nome, Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("Já existe uma aba com o nome \"%1\"").arg(nome), contexto);
    abas_.push_back(Aba { nome, {}, {} });
}

Planilha::Aba& Planilha::abaAtual(int linha, int coluna)
{
    if (abas_.empty())
        throw Error(QStringLiteral("A planilha não tem aba para receber células"), contexto);
    if (linha < 0 || linha >= linhasMaximas_ || coluna < 0 || coluna >= colunasMaximas_)
        throw Error(
            QStringLiteral(
                "Célula fora dos limites da planilha: linha %1, coluna %2 (máximo %3 linhas, %4 colunas)")
                .arg(linha + 1)
                .arg(coluna + 1)
                .arg(linhasMaximas_)
                .arg(colunasMaximas_),
            contexto);
    return abas_.back();
}

void Planilha::guarda(int linha, int coluna, Celula::Tipo tipo, std::uint32_t indice, double numero)
{
    abaAtual(linha, coluna)
        .celulas.push_back(Celula {
            static_cast<std::uint32_t>(linha), static_cast<std::uint16_t>(coluna), tipo, indice, numero });
}

void Planilha::escreveTexto(int linha, int coluna, const QString& texto)
{
    if (texto.isEmpty()) {
        guarda(linha, coluna, Celula::Vazia, 0, 0);
        return;
    }
    if (texto.size() > MaximoCaracteresTexto)
        throw Error(
            QStringLiteral("Texto de %1 caracteres não cabe numa célula (linha %2, coluna %3; máximo %4)")
                .arg(texto.size())
                .arg(linha + 1)
                .arg(coluna + 1)
                .arg(MaximoCaracteresTexto),
            contexto);
    abaAtual(linha, coluna);
    auto encontrado = indiceTextos_.constFind(texto);
    std::uint32_t indice;
    if (encontrado != indiceTextos_.constEnd()) {
        indice = *encontrado;
    } else {
        indice = static_cast<std::uint32_t>(textos_.size());
        textos_.append(texto);
        indiceTextos_.insert(texto, indice);
    }
    guarda(linha, coluna, Celula::Texto, indice, 0);
}

void Planilha::escreveNumero(int linha, int coluna, double valor, const QString& formato)
{
    // Neither format can hold NaN or infinity; writing one would corrupt the file.
    if (!std::isfinite(valor))
        throw Error(
            QStringLiteral("Valor numérico inválido na linha %1, coluna %2").arg(linha + 1).arg(coluna + 1),
            contexto);
    abaAtual(linha, coluna);
    guarda(linha, coluna, Celula::Numero, indiceFormato(formato), valor);
}

void Planilha::escreveData(int linha, int coluna, const QDate& data, const QString& formato)
{
    if (!data.isValid()) {
        guarda(linha, coluna, Celula::Vazia, 0, 0);
        return;
    }
    escreveNumero(linha, coluna, serialExcel(data), formato);
}

void Planilha::escreveData(int linha, int coluna, const QDateTime& dataHora, const QString& formato)
{
    if (!dataHora.isValid()) {
        guarda(linha, coluna, Celula::Vazia, 0, 0);
        return;
    }
    escreveNumero(linha, coluna, serialExcel(dataHora), formato);
}

void Planilha::larguraColuna(int coluna, double caracteres)
{
    if (!(caracteres >= 0 && caracteres <= 255))
        throw Error(QStringLiteral("Largura de coluna inválida: %1").arg(caracteres), contexto);
    abaAtual(0, coluna).larguras[coluna] = caracteres;
}

std::uint32_t Planilha::indiceFormato(const QString& formato)
{
    if (formato.size() > 255)
        throw Error(QStringLiteral("Formato numérico longo demais: %1").arg(formato), contexto);
    auto encontrado = indiceFormatos_.constFind(formato);
    if (encontrado != indiceFormatos_.constEnd())
        return *encontrado;
    const auto indice = static_cast<std::uint32_t>(formatos_.size());
    formatos_.append(formato);
    indiceFormatos_.insert(formato, indice);
    return indice;
}

void Planilha::ordenaCelulas()
{
    for (Aba& aba : abas_) {
        auto& celulas = aba.celulas;
        auto antes = [](const Celula& a, const Celula& b) {
            return a.linha != b.linha ? a.linha < b.linha : a.coluna < b.coluna;
        };
        // Stable, so that among writes to the same cell the last one comes last and wins.
        std::stable_sort(celulas.begin(), celulas.end(), antes);
        std::size_t destino = 0;
        for (std::size_t i = 0; i < celulas.size(); ++i) {
            const bool ultimaDaCelula = i + 1 == celulas.size() || antes(celulas[i], celulas[i + 1]);
            if (ultimaDaCelula && celulas[i].tipo != Celula::Vazia)
                celulas[destino++] = celulas[i];
        }
        celulas.resize(destino);
    }
}

void Planilha::salva(const QString& caminho)
{
    if (abas_.empty())
        throw Error(QStringLiteral("A planilha não tem nenhuma aba"), contexto);
    ordenaCelulas();
    ArquivoTemporario arquivo(caminho);
    try {
        gravaArquivo(arquivo.caminho());
    } catch (const Error& erro) {
        // The writers know only the temporary name; the user knows the destination.
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, erro.message()),
            erro.context());
    }
    arquivo.confirma();
}

} // namespace rot
