#pragma once
// The accounting inconsistencies of a failed online posting, with their printed report.
#include "common/ui/TF_Single_Form5.h"

class QTableView;
class QPrinter;

namespace rot
{
class Database;
class ModeloGrade;
} // namespace rot

namespace rot::ui
{

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT
public:
    TF_ProcessarContabilizacaoInconsistencia(Database& db, QWidget* parent = nullptr);

    void Q_InconsistenciaReabre();
    int quantidade() const;
    // The report, as printed: header labels with company and period, then the rows.
    QString RelatorioHtml() const;
    void imprime(QPrinter& printer) const;

    QTableView* cxGrid = nullptr;
    QToolButton* B_Imprime = nullptr;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

public slots:
    void B_ImprimeClick();

private:
    Database& db_;
    ModeloGrade* Q_Inconsistencia = nullptr;
};

} // namespace rot::ui
