#pragma once
// The company's route planner (LAYOUT_EXPORTACAO_DADOS of its sales parameters) and
// every decision of the console that depends on it: the title, which tabs and buttons
// exist, and which routine each button runs. One table, read by the window's handlers.
#include <QString>
#include <QVariant>

namespace rot {

// The order tabs of the console, left to right.
enum class AbaPedidos { Pendentes, Inconsistentes, Enviados, Roteirizados };

// What "Gerar" starts.
enum class AcaoGerar {
    Nenhuma,                  // a tab without an export
    EnviaPedidoMonitoramento, // the current pending order to the trip-monitoring engine
    ExportaPendentes,         // SEFAZ check, then the export of the pending list
    ExportaEnviados,          // the export of the sent list again
};

// The format an order export is written in.
enum class ExportacaoPedidos {
    ArquivosRoteirizador, // per-run customer and order text files
    PlanilhasVisilog,     // Visilog workbooks and the customer register
    RemessaRoadnet,       // remessa text files, second family
    RemessaPadrao,        // fixed-width remessa text files, first family
};

// Where "Processar Retorno" takes the planned routes from.
enum class ImportacaoRetorno {
    Nenhuma,
    ArquivoPathFind,
    ArquivoRoadnet,
    ServicoVisilog,
    MonitoramentoRavex,
};

// What an initial-load button produces.
enum class CargaInicial {
    RemessaPadrao,      // first-family file
    RemessaRoadnet,     // second-family file
    EnvioMonitoramento, // each ticked vehicle through the trip-monitoring engine
};

// The initial-load tabs that exist.
struct AbasCargaInicial {
    bool produtos = true;
    bool veiculos = true;
    bool clientes = true;
    bool operator==(const AbasCargaInicial&) const = default;
};

// What the window changes once, when it is shown, for the company selected then.
struct AjustesExibicao {
    QString titulo;
    bool somenteVeiculos = false;   // the product and customer initial-load tabs hidden
    bool exibeIdRavex = false;      // the vehicle grid's "ID Ravex" column shown
    bool legendaEnviar = false;     // B_Gerar and btnCargaVeiculos read "Enviar"
    bool exibeCargaInicial = false; // the "Carga Inicial" page made visible
};

class Layout {
public:
    static constexpr int Generico = 1;
    static constexpr int Visilog = 2;
    static constexpr int PathFind = 3;
    static constexpr int Ravex = 4;
    static constexpr int Roadnet = 5;

    explicit Layout(int codigo = 0)
        : codigo_(codigo)
    {
    }
    // The parameter column as read from the database: NULL (or no row) reads as 0.
    static Layout deValor(const QVariant& valor);

    int codigo() const { return codigo_; }

    // The window's title for this planner; other codes keep the window's own caption.
    QString titulo() const;
    AjustesExibicao ajustesExibicao() const;

    // Re-evaluated whenever the company's parameters are opened.
    bool exibeProcessarRetorno() const;
    bool exibeRoteirizados() const;
    bool exibeCargaInicial() const;

    // The initial-load tabs once the user enters the "Carga Inicial" page; false when
    // this planner leaves them as they are.
    bool ajustaAbasAoEntrarCargaInicial() const { return codigo_ == Roadnet; }
    AbasCargaInicial abasAoEntrarCargaInicial() const;

    ExportacaoPedidos exportacaoPendentes() const;
    ExportacaoPedidos exportacaoEnviados() const;
    ImportacaoRetorno importacaoRetorno() const;
    CargaInicial cargaProdutos() const;
    CargaInicial cargaVeiculos() const;
    CargaInicial cargaClientes() const;
    // Undoing an imported run is refused for routes that came from the monitoring API.
    bool permiteDesfazerRota() const { return codigo_ != Ravex; }

    bool operator==(const Layout&) const = default;

private:
    int codigo_ = 0;
};

// "Gerar" decides by its caption, fixed when the window was shown, not by the company
// picked since: "Enviar" always goes to the monitoring engine.
AcaoGerar acaoGerar(const QString& legendaBotao, AbaPedidos aba);

// The window's own caption, kept for planners without a title of their own.
QString tituloPadraoConsole();
QString legendaGerar();
QString legendaEnviar();
QString legendaGerarCarga();

} // namespace rot
