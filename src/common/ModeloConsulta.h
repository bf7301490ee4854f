#pragma once
// A read-only grid model over the rows of one query: the columns the window shows,
// each with its field and caption; values keep their database types.
#include "common/db/Result.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVector>

namespace rot {

struct ColunaGrade {
    QString campo;
    QString titulo;
};

class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloConsulta(QList<ColunaGrade> colunas, QObject* parent = nullptr);

    // Replaces the rows with those of `r` (fields matched by name, without case).
    void carrega(const Result& r);
    // Drops every row (the list is closed).
    void fecha();
    bool aberto() const { return aberto_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<ColunaGrade>& colunas() const { return colunas_; }
    QVariant valor(int linha, const QString& campo) const;

private:
    QList<ColunaGrade> colunas_;
    QStringList campos_;     // every field of the query, for valor()
    QVector<int> indiceColuna_; // field position of each shown column, -1 when absent
    QVector<QVector<QVariant>> linhas_;
    bool aberto_ = false;
};

} // namespace rot
