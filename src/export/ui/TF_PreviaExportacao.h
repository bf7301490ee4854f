#pragma once
// "Prévia": what "Gerar" would do now, with nothing written: the warnings of the ticked
// orders in a grid and each file the run would write, read-only, as the planner would
// read it.
#include "common/ui/TF_Single_Form5.h"
#include "export/AvisosExportacao.h"
#include "export/ExportacaoPedidos.h"

class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace rot::ui
{

class TF_PreviaExportacao : public TF_Single_Form5
{
    Q_OBJECT
public:
    TF_PreviaExportacao(
        const ResultadoExportacao& previa, const QList<AvisoExportacao>& avisos, QWidget* parent = nullptr);

    QTableWidget* grdAvisos = nullptr;
    QListWidget* lstArquivos = nullptr;
    QPlainTextEdit* memConteudo = nullptr;

private:
    void mostraArquivo(int indice);
    QList<ArquivoGerado> arquivos_;
};

// The text of a remessa file as the planner reads it (Windows-1252).
QString textoDoArquivo(const QByteArray& conteudo);

} // namespace rot::ui
