#pragma once
// "Consulta Cliente Sefaz": runs the registration check of the ticked orders when shown
// and lists each order's outcome, coloured, until the user closes it.
#include "common/ui/TF_Single_Form5.h"
#include "export/sefaz/ConsultaClientesSefaz.h"

#include <memory>

class QLabel;
class QProgressBar;
class QStandardItemModel;
class QTableView;

namespace rot
{
class Database;
}

namespace rot::sefaz
{
class TF_SEFAZ;
}

namespace rot::ui
{

class TF_ConsultaClienteSefazMultiSelecao : public TF_Single_Form5
{
    Q_OBJECT
public:
    TF_ConsultaClienteSefazMultiSelecao(Database& db, sefaz::PedidosSefaz pedidos, QWidget* parent = nullptr);
    ~TF_ConsultaClienteSefazMultiSelecao() override;

    QLabel* lblConsultandoPedido = nullptr;
    QProgressBar* barraProgressoConsulta = nullptr;
    QTableView* cxGridConsulta = nullptr;
    // PEDIDO, CLIENTE, SITUACAO, BLOQUEADO and the hidden COR.
    QStandardItemModel* memPedidos = nullptr;
    // The last consulted order was blocked.
    bool bloqueado = false;

    // Empties the outcome rows, the bar and the label.
    void LimpaResultados();
    // The check proper (run once, when the dialog is first shown).
    void consultarDadosSefaz();
    // The check has run to its last row.
    bool consultaConcluida() const { return concluida_; }
    // Lets a caller (or a test) reach the registration query, e.g. for its time-out.
    sefaz::TF_SEFAZ& consultaCadastro() { return *sefaz_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void adicionaResultado(const sefaz::ResultadoSefaz& r);

    Database& db_;
    sefaz::PedidosSefaz pedidos_;
    std::unique_ptr<sefaz::TF_SEFAZ> sefaz_;
    bool consultou_ = false;
    bool concluida_ = false;
};

// Before an export: shows the dialog (which runs the check) when a ticked order asks for
// it. Returns whether the last consulted order was blocked.
bool gerenciaConsultaClienteSefaz(Database& db, const sefaz::PedidosSefaz& pedidos, QWidget* owner);

} // namespace rot::ui
