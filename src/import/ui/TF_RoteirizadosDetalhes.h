#pragma once
// "Pedidos Detalhes": the romaneios of one imported run and, under each, its orders as
// they are now. One instance lives with the console (created with it, reused for every
// run, released with it); FormShow reopens both lists for the run it was pointed at.
#include "common/db/Result.h"
#include "common/ui/TF_Single_Form5.h"

class QLabel;
class QTreeWidget;

namespace rot
{
class Database;
}

namespace rot::ui
{

class TF_RoteirizadosDetalhes : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_RoteirizadosDetalhes(Database& db, QWidget* parent = nullptr);

    // dsrRetorno: the run the window shows, and whether its company is Ravex 2.0.
    void defineRetorno(qlonglong idRetorno, int layout);
    qlonglong idRetorno() const { return idRetorno_; }

    QLabel* lblRetorno = nullptr;
    QTreeWidget* cxGridPedidos = nullptr; // romaneios, and under each its orders
    const Result& qryRomaneios() const { return qryRomaneios_; }
    const Result& qryPedidos() const { return qryPedidos_; }

public slots:
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void preencheGrade();

    Database& db_;
    qlonglong idRetorno_ = 0;
    int layout_ = 0;
    Result qryRomaneios_;
    Result qryPedidos_;
};

} // namespace rot::ui
