#pragma once
// The company's route planner (LAYOUT_EXPORTACAO_DADOS of its sales parameters) and
// every decision of the console that depends on it: the title, which tabs and buttons
// exist, and which routine each button runs. One table, a row per planner.
#include <optional>
#include <QString>
#include <QVariant>

namespace rot
{

// The order tabs of the console, left to right.
enum class AbaPedidos { Pendentes, Inconsistentes, Enviados, Roteirizados };

// What "Gerar" starts.
enum class AcaoGerar {
    Nenhuma, // a tab without an export
    EnviaPedidoMonitoramento, // the current pending order to the trip-monitoring engine
    ExportaPendentes, // SEFAZ check, then the export of the pending list
    ExportaEnviados, // the export of the sent list again
};

// The format an order export is written in.
enum class ExportacaoPedidos {
    ArquivosRoteirizador, // per-run customer and order text files
    PlanilhasVisilog, // Visilog workbooks and the customer register
    RemessaRoadnet, // remessa text files, second family
    RemessaPadrao, // fixed-width remessa text files, first family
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
    RemessaPadrao, // first-family file
    RemessaRoadnet, // second-family file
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
    bool somenteVeiculos = false; // the product and customer initial-load tabs hidden
    bool exibeIdRavex = false; // the vehicle grid's "ID Ravex" column shown
    bool legendaEnviar = false; // B_Gerar and btnCargaVeiculos read "Enviar"
    bool exibeCargaInicial = false; // the "Carga Inicial" page made visible
};

// One planner: every decision of the console that depends on it, as one row of the
// planner table (Layout.cpp).
struct Roteirizador {
    int codigo = 0;
    const char* titulo = nullptr; // null: the window keeps its own caption
    bool exibeProcessarRetorno = false;
    bool exibeRoteirizados = false;
    bool exibeCargaInicial = false;
    // What the window changes once, when it is shown.
    bool somenteVeiculos = false;
    bool exibeIdRavex = false;
    bool legendaEnviar = false;
    bool abreCargaInicial = false;
    // The initial-load tabs once the user enters "Carga Inicial"; none: left as they are.
    std::optional<AbasCargaInicial> abasAoEntrarCargaInicial = std::nullopt;
    ExportacaoPedidos exportacaoPendentes = ExportacaoPedidos::RemessaPadrao;
    ExportacaoPedidos exportacaoEnviados = ExportacaoPedidos::RemessaPadrao;
    ImportacaoRetorno importacaoRetorno = ImportacaoRetorno::Nenhuma;
    CargaInicial cargaProdutos = CargaInicial::RemessaPadrao;
    CargaInicial cargaVeiculos = CargaInicial::RemessaPadrao;
    CargaInicial cargaClientes = CargaInicial::RemessaPadrao;
    bool permiteDesfazerRota = true;
};

// The row of a planner code; codes without a planner of their own share the row of 0.
const Roteirizador& roteirizador(int codigo);

class Layout
{
public:
    static constexpr int Generico = 1;
    static constexpr int Visilog = 2;
    static constexpr int PathFind = 3;
    static constexpr int Ravex = 4;
    static constexpr int Roadnet = 5;

    explicit Layout(int codigo = 0)
        : codigo_(codigo)
        , linha_(&roteirizador(codigo))
    {
    }
    // The parameter column as read from the database: NULL (or no row) reads as 0.
    static Layout deValor(const QVariant& valor);

    int codigo() const { return codigo_; }
    const Roteirizador& linha() const { return *linha_; }

    // The window's title for this planner; other codes keep the window's own caption.
    QString titulo() const;
    AjustesExibicao ajustesExibicao() const;

    // Re-evaluated whenever the company's parameters are opened.
    bool exibeProcessarRetorno() const { return linha_->exibeProcessarRetorno; }
    bool exibeRoteirizados() const { return linha_->exibeRoteirizados; }
    bool exibeCargaInicial() const { return linha_->exibeCargaInicial; }

    // The initial-load tabs once the user enters the "Carga Inicial" page; false when
    // this planner leaves them as they are.
    bool ajustaAbasAoEntrarCargaInicial() const { return linha_->abasAoEntrarCargaInicial.has_value(); }
    AbasCargaInicial abasAoEntrarCargaInicial() const
    {
        return linha_->abasAoEntrarCargaInicial.value_or(AbasCargaInicial {});
    }

    ExportacaoPedidos exportacaoPendentes() const { return linha_->exportacaoPendentes; }
    ExportacaoPedidos exportacaoEnviados() const { return linha_->exportacaoEnviados; }
    ImportacaoRetorno importacaoRetorno() const { return linha_->importacaoRetorno; }
    CargaInicial cargaProdutos() const { return linha_->cargaProdutos; }
    CargaInicial cargaVeiculos() const { return linha_->cargaVeiculos; }
    CargaInicial cargaClientes() const { return linha_->cargaClientes; }
    // Undoing an imported run is refused for routes that came from the monitoring API.
    bool permiteDesfazerRota() const { return linha_->permiteDesfazerRota; }

    bool operator==(const Layout& outro) const { return codigo_ == outro.codigo_; }

private:
    int codigo_ = 0;
    const Roteirizador* linha_;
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
