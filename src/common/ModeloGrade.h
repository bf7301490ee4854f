#pragma once
// The rows of one query as a grid shows them: the listed columns with their captions
// and formats, every field of the query still readable by name. A list with a tick
// column (`marcacao`) gets a tick per row (SELECIONADO), edited in memory only: it is
// never written back, and every reload starts with no row ticked. Cells become text
// through textoValor in the locale the window gives.
// A query's rows stay in their Result and are read when a cell is asked for: a list of
// fifty thousand orders is not copied into millions of QVariants to show the thirty on
// screen. Sorting reads a column many times, so it reads it through a copy of that
// column made once (valorOrdenacao).
#include "common/db/Result.h"
#include "common/TextoValor.h"

#include <optional>
#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QVector>
#include <vector>

namespace rot
{

struct ColunaLista {
    QString campo;
    QString titulo;
    FormatoColuna formato = FormatoColuna::Texto;
    int largura = 100; // initial width in pixels
    bool marcacao = false; // the tick column (a grid without one has no ticks to show)
    bool filtravel = true;
    bool visivel = true; // present in the grid, shown or hidden
    bool estica = false; // a wide text column: takes the grid's spare width, gives up its lack
    // A field with the whole text that this column's field carries cut (to a planner's
    // field width): where it is longer, the cell marks the cut with "…" and its tooltip
    // gives the whole text.
    QString campoCompleto = {};
};

class ModeloGrade : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr const char* campoMarcacao = "SELECIONADO";

    ModeloGrade(QList<ColunaLista> colunas, const QLocale& locale, QObject* parent = nullptr);

    // Replaces the rows (the list is reopened): every tick starts cleared.
    void carrega(const Result& r);
    void carrega(QStringList campos, QList<QVector<QVariant>> linhas);
    // Drops every row (the list is closed).
    void fecha();
    bool aberto() const { return aberto_; }
    int totalLinhas() const { return int(marcas_.size()); }

    const QList<ColunaLista>& colunas() const { return colunas_; }
    // Grid column of a field; -1 when the grid does not show it.
    int coluna(const QString& campo) const;
    int colunaMarcacao() const { return colunaMarcacao_; }

    // Any field of the query, by name without regard to case; null when absent.
    QVariant valor(int linha, const QString& campo) const;
    bool marcado(int linha) const;
    void defineMarca(int linha, bool marcado);
    // Sets many ticks and repaints once (a long walk does not repaint row by row).
    void defineMarcas(const QList<int>& linhas, const QList<bool>& valores);
    // Rows whose tick is set, in the list's own order (not the grid's sort or filter).
    QList<int> linhasMarcadas() const;
    QList<QVariant> valoresMarcados(const QString& campo) const;

    // Rows whose SITUACAO is one of these are drawn in red.
    void setSituacoesDestacadas(const QStringList& situacoes) { destacadas_ = situacoes; }
    bool destacada(int linha) const; // its tooltip says why (motivoDestaque)
    static QColor corDestaque() { return QColor(Qt::red); }
    // What the red means in this grid, for the legend under it; empty when nothing is red.
    QString legendaDestaque() const;

    // The text a cell shows, as the grid and its filter read it.
    QString texto(int linha, int coluna) const;
    // What a cell's tooltip says: the whole text of a file name or a cut text, and why a
    // red row is red; empty when the cell shows everything there is.
    QString dica(int linha, int coluna) const;
    // A cell's value as sorting compares it (the EditRole value), from a copy of the
    // column kept until the rows change.
    QVariant valorOrdenacao(int linha, int coluna) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int indiceCampo(const QString& campo) const;
    void abre(QStringList campos, int linhas);
    // A field of a row, from the query's Result or the rows given; the tick for SELECIONADO.
    QVariant valorCampo(int linha, int campo) const;
    QVariant valorColuna(int linha, int coluna) const;

    QList<ColunaLista> colunas_;
    QVector<int> camposColuna_; // field index of each grid column (-1 when absent)
    QVector<int> camposCompletos_; // field index of each column's whole text (-1: none)
    QStringList campos_;
    Result resultado_; // the query's rows, when loaded from a query
    bool deResultado_ = false;
    QList<QVector<QVariant>> linhas_; // else the rows given
    std::vector<char> marcas_; // one tick per row
    mutable std::vector<std::optional<QVector<QVariant>>> ordenacao_; // per grid column
    int campoMarca_ = -1;
    int campoSituacao_ = -1;
    int colunaMarcacao_ = -1;
    QStringList destacadas_;
    QLocale locale_;
    bool aberto_ = false;
};

// Why a row of this SITUACAO is drawn in red, for its tooltip.
QString motivoDestaque(const QString& situacao);

// `cortado` as a cell shows it when it is `inteiro` cut: "…" where the two part (at the
// end of a cut name, before the kept number of a cut street); `cortado` itself when
// nothing was cut.
QString marcaCorte(const QString& cortado, const QString& inteiro);

} // namespace rot
