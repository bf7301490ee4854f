#pragma once
// What the file importers' windows share: a run of the importer, and the list of the
// inconsistencies it found (qryInconsistencias: "Pedido", "Placa", "Mensagem", the
// message cut to 250 characters) in the grid cxGridPendentes, with btnExportarExcel
// to take it to a spreadsheet. The console shows the window when a run ends with
// inconsistencies; the run itself is the importer's (src/import).
#include "common/ui/TF_Single_Form5.h"
#include "import/ImportadorArquivo.h"

#include <memory>

class QToolButton;

namespace rot
{
class Interacao;
class ModeloGrade;
} // namespace rot

namespace rot::ui
{

class GradeConsole;

class JanelaImportacaoRotas : public TF_Single_Form5
{
    Q_OBJECT
public:
    JanelaImportacaoRotas(const QString& objectName, const QString& titulo,
        std::unique_ptr<retorno::ImportadorArquivoRetorno> importador, Interacao& interacao,
        QWidget* parent = nullptr);
    ~JanelaImportacaoRotas() override;

    // The company's toll expense type, handed to the importer (set by the console).
    qlonglong idTipoDespesaPedagio = 0;
    // A dry run: the importer checks and writes everything and keeps nothing.
    bool ensaio = false;

    GradeConsole* cxGridPendentes = nullptr;
    QToolButton* btnExportarExcel = nullptr;
    ModeloGrade& qryInconsistencias() const;

    // The run with the processing the company's parameters chose.
    qlonglong processaArquivo(const QString& caminho, qlonglong codigo_empresa);
    // Lists what the importer's last run found (a run the dispatcher made).
    void carregaInconsistencias();
    const retorno::ImportadorArquivoRetorno& importador() const { return *importador_; }

public slots:
    void btnExportarExcelClick();

protected:
    // Runs `processa` on the importer and lists what it found.
    template <typename F> qlonglong executa(F&& processa)
    {
        importador_->idTipoDespesaPedagio = idTipoDespesaPedagio;
        importador_->ensaio = ensaio;
        const qlonglong resultado = processa();
        carregaInconsistencias();
        return resultado;
    }
    retorno::ImportadorArquivoRetorno& importadorBase() { return *importador_; }

private:
    std::unique_ptr<retorno::ImportadorArquivoRetorno> importador_;
    Interacao& interacao_;
};

} // namespace rot::ui
