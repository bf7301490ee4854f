#pragma once
// The console's "Roteirizados" tab: the imported runs of the company and period (qryRetorno
// in cxGridRota), their details, the undo with what it would release shown first, and the
// stored return file opened with the desktop's handler. Put into the console by
// ligaAbaRoteirizados; its buttons run through the console's operation runner.
#include "console/ContextoOperacao.h"
#include "import/RotasImportadas.h"

#include <functional>
#include <QWidget>

class QPushButton;

namespace rot::ui
{

class GradeConsole;
class TF_IntegracaoPedidosRoteirizacao;
class TF_RoteirizadosDetalhes;

// Opens a written file with the desktop's handler (QDesktopServices by default).
using AberturaArquivo = std::function<void(const QString& caminho)>;
// Shows what an undo would release before the question (a dialog by default).
using ExibicaoPrevia = std::function<void(const retorno::PreviaDesfazer&)>;

class AbaRoteirizados : public QWidget
{
    Q_OBJECT
public:
    AbaRoteirizados(TF_IntegracaoPedidosRoteirizacao& console, AberturaArquivo abre, ExibicaoPrevia previa,
        QWidget* parent);

    GradeConsole* cxGridRota = nullptr;
    QPushButton* btnDetalhesRota = nullptr;
    QPushButton* btnExcluirRota = nullptr;
    QPushButton* btnVisualizarArq = nullptr;
    // Created with the console, reused for every run, released with the console.
    TF_RoteirizadosDetalhes* detalhes = nullptr;

    // Reopens qryRetorno with the context's company and period (qryRetornoBeforeOpen).
    void abreRetornos(const ContextoOperacao& contexto);
    // Closes it (the console's company changed).
    void fechaRetornos();
    // The id of the current row; 0 when the list is empty or no row is current.
    qlonglong idAtual() const;

public slots:
    void btnDetalhesRotaClick();
    void btnExcluirRotaClick();
    void btnVisualizarArqClick();

private:
    // The file button follows the current row's ARQUIVO (whenever the current row changes).
    void atualizaBotaoArquivo();
    void mostraInconsistencias(const QModelIndex& indice);
    retorno::FiltroRetornos qryRetornoBeforeOpen(const ContextoOperacao& contexto) const;
    // The console's context with the current run as its one row.
    ContextoOperacao contextoDaLinhaAtual() const;

    TF_IntegracaoPedidosRoteirizacao& console_;
    AberturaArquivo abre_;
    ExibicaoPrevia previa_;
};

// Puts the tab into the console's tabPedidoRoteirizado and makes every search reopen it.
AbaRoteirizados* ligaAbaRoteirizados(
    TF_IntegracaoPedidosRoteirizacao& console, AberturaArquivo abre = {}, ExibicaoPrevia previa = {});

} // namespace rot::ui
