#pragma once
// The rows of one executed statement, owning the libpq result and freeing it; or the rows
// of one result joined, by key columns, to rows of others (Result::junta).
#include <memory>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

struct pg_result;

namespace rot
{

struct LigacaoJuncao;
struct ColunaJuncao;

class Result
{
public:
    Result() = default;
    explicit Result(pg_result* res);

    int rowCount() const;
    int columnCount() const;
    // Rows changed by INSERT/UPDATE/DELETE.
    qlonglong affectedRows() const;
    QString columnName(int column) const;
    QStringList columnNames() const;
    // Column position by name, without regard to case; -1 when absent.
    int columnIndex(const QString& name) const;

    // Values keep their database type (numbers, dates, text, bytes); null stays null.
    QVariant value(int row, int column) const;
    // Throws rot::Error when the column does not exist.
    QVariant value(int row, const QString& column) const;
    bool isNull(int row, int column) const;

    bool empty() const { return rowCount() == 0; }

    // The rows of `base`, in its order, each with the one row its key finds in each link
    // (the first, should a key repeat), laid out as `colunas`. The values are read from
    // the sources when asked for, not copied. Throws rot::Error for a column or key that
    // its source lacks.
    static Result junta(
        const Result& base, const QList<LigacaoJuncao>& ligacoes, const QList<ColunaJuncao>& colunas);
    // The distinct values of some columns taken together, in order of first appearance:
    // one PostgreSQL array literal per column (elements quoted, null as NULL), to bind
    // as the keys of a statement that looks them up (`unnest(CAST(:a AS bigint[]), …)`).
    QStringList distintosComoArrays(const QStringList& colunas) const;

private:
    struct Juncao;
    // the text of a plain result's cell; nullptr for null
    const char* texto(int row, int column, int* length) const;
    // a plain result's row over some columns, as a key: each value as the server sent
    // it, a null told apart from any text
    QByteArray chave(int row, const std::vector<int>& colunas) const;
    int colunaObrigatoria(const QString& name) const;
    std::vector<int> colunasObrigatorias(const QStringList& names) const;

    struct Free {
        void operator()(pg_result* r) const;
    };
    std::shared_ptr<pg_result> res_;
    std::shared_ptr<const Juncao> juncao_;
};

// What a base result's rows are joined to: the rows of `linhas` whose `chaves` hold
// what the base row holds in `chavesBase` (the text the server sent; null matches
// null). A base row without a match leaves the join when the link is required.
struct LigacaoJuncao {
    Result linhas;
    QStringList chavesBase;
    QStringList chaves;
    bool obrigatoria = true;
};
// A column of a joined result: the first value that is not null among its sources,
// each a source (0 the base, n the n-th link) and a column name of that source.
struct ColunaJuncao {
    QString nome;
    QList<std::pair<int, QString>> fontes;
};

} // namespace rot
