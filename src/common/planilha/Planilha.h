#pragma once
// A workbook being filled cell by cell and saved as one file. The cells are kept in a
// format-neutral form; PlanilhaXls and PlanilhaXlsx turn them into their file formats.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace rot
{

class Planilha
{
public:
    // Number formats are the file's own codes (the English ones: "yyyy", not "aaaa").
    static inline const QString FormatoData = QStringLiteral("dd/mm/yyyy");
    static inline const QString FormatoDataHora = QStringLiteral("dd/mm/yyyy hh:mm:ss");
    // Longest text a cell holds.
    static constexpr int MaximoCaracteresTexto = 32767;

    virtual ~Planilha() = default;
    Planilha(const Planilha&) = delete;
    Planilha& operator=(const Planilha&) = delete;

    // Adds a worksheet after the last one and makes it the one written to. Names have
    // 1 to 31 characters, none of : \ / ? * [ ], no leading or trailing apostrophe, and
    // differ from the other sheets' names regardless of case.
    void adicionaAba(const QString& nome);
    int quantidadeAbas() const { return static_cast<int>(abas_.size()); }

    // Rows and columns count from 0. Writing a cell again replaces its value. An empty
    // text, an invalid date or date-time leaves the cell empty (nothing is written, an
    // earlier value of the cell is dropped).
    void escreveTexto(int linha, int coluna, const QString& texto);
    // An empty format is the general one.
    void escreveNumero(int linha, int coluna, double valor, const QString& formato = {});
    void escreveData(int linha, int coluna, const QDate& data, const QString& formato = FormatoData);
    void escreveData(
        int linha, int coluna, const QDateTime& dataHora, const QString& formato = FormatoDataHora);
    // Width as the spreadsheet program shows it: characters of the default font, 0 to 255;
    // 0 hides the column.
    void larguraColuna(int coluna, double caracteres);

    // Writes the workbook to `caminho` atomically: a temporary file in the same folder,
    // renamed over the destination when complete. On failure no file is left and
    // rot::Error is thrown. Needs at least one worksheet.
    void salva(const QString& caminho);

    // The cells as kept until saved.
    struct Celula {
        enum Tipo : std::uint8_t { Vazia, Texto, Numero };
        std::uint32_t linha;
        std::uint16_t coluna;
        Tipo tipo;
        // Texto: index into textos(); Numero: index into formatos() (0 = general).
        std::uint32_t indice;
        double numero;
    };
    struct Aba {
        QString nome;
        // While salva() runs: ordered by row, then column, one entry per filled cell.
        std::vector<Celula> celulas;
        std::map<int, double> larguras;
    };

protected:
    Planilha(int linhasMaximas, int colunasMaximas);

    const std::vector<Aba>& abas() const { return abas_; }
    const QStringList& textos() const { return textos_; }
    // Index 0 is the general format (empty text).
    const QStringList& formatos() const { return formatos_; }

    // Writes the whole file at `caminho`, a fresh temporary file of this workbook.
    virtual void gravaArquivo(const QString& caminho) const = 0;

private:
    Aba& abaAtual(int linha, int coluna);
    void guarda(int linha, int coluna, Celula::Tipo tipo, std::uint32_t indice, double numero);
    std::uint32_t indiceFormato(const QString& formato);
    void ordenaCelulas();

    int linhasMaximas_;
    int colunasMaximas_;
    std::vector<Aba> abas_;
    QStringList textos_;
    QHash<QString, std::uint32_t> indiceTextos_;
    QStringList formatos_ { QString() };
    QHash<QString, std::uint32_t> indiceFormatos_ { { QString(), 0 } };
};

} // namespace rot
