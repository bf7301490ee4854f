#include "export/ui/TF_ConsultaClienteSefazMultiSelecao.h"

#include "export/sefaz/TF_SEFAZ.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace rot::ui
{

namespace
{
enum Coluna { ColPedido, ColCliente, ColSituacao, ColBloqueado, ColCor };

QColor corDaFonte(const QString& cor)
{
    if (cor == QLatin1String("Green"))
        return Qt::darkGreen;
    if (cor == QLatin1String("Red"))
        return Qt::red;
    return Qt::black;
}

// What each colour of the rows means, under the grid.
QString legenda()
{
    const auto cor = [](const QColor& c, const char* texto) {
        return QStringLiteral("<span style=\"color: %1;\">&#9632;</span> %2")
            .arg(c.name(), QString::fromUtf8(texto).toHtmlEscaped());
    };
    return cor(corDaFonte(QStringLiteral("Green")), "Verde: o pedido segue para a exportação.")
        + QStringLiteral("&nbsp;&nbsp; ")
        + cor(corDaFonte(QStringLiteral("Red")),
            "Vermelho: cliente bloqueado na Sefaz (o pedido foi desmarcado) ou erro na consulta.")
        + QStringLiteral("&nbsp;&nbsp; ")
        + cor(corDaFonte(QStringLiteral("clBlack")), "Preto: não consultado; o pedido segue marcado.");
}
} // namespace

TF_ConsultaClienteSefazMultiSelecao::TF_ConsultaClienteSefazMultiSelecao(
    Database& db, sefaz::PedidosSefaz pedidos, QWidget* parent)
    : TF_Single_Form5(parent)
    , db_(db)
    , pedidos_(std::move(pedidos))
    , sefaz_(std::make_unique<sefaz::TF_SEFAZ>(db))
{
    setObjectName(QStringLiteral("TF_ConsultaClienteSefazMultiSelecao"));
    setWindowTitle(QStringLiteral("Consulta Cliente Sefaz"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    resize(720, 420);

    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    auto* topo = new QVBoxLayout(painel);
    lblConsultandoPedido = new QLabel(QStringLiteral("Consultando Pedido..."), painel);
    lblConsultandoPedido->setObjectName(QStringLiteral("lblConsultandoPedido"));
    barraProgressoConsulta = new QProgressBar(painel);
    barraProgressoConsulta->setObjectName(QStringLiteral("barraProgressoConsulta"));
    topo->addWidget(lblConsultandoPedido);
    topo->addWidget(barraProgressoConsulta);
    conteudo()->addWidget(painel);

    memPedidos = new QStandardItemModel(0, 5, this);
    memPedidos->setObjectName(QStringLiteral("memPedidos"));
    memPedidos->setHorizontalHeaderLabels({ QStringLiteral("Pedido"), QStringLiteral("Cliente"),
        QStringLiteral("Situação Sefaz"), QStringLiteral("Bloqueado"), QStringLiteral("COR") });
    cxGridConsulta = new QTableView(this);
    cxGridConsulta->setObjectName(QStringLiteral("cxGridConsulta"));
    cxGridConsulta->setModel(memPedidos);
    cxGridConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridConsulta->setColumnHidden(ColCor, true);
    cxGridConsulta->verticalHeader()->hide();
    cxGridConsulta->setColumnWidth(ColPedido, 90);
    cxGridConsulta->setColumnWidth(ColCliente, 280);
    cxGridConsulta->setColumnWidth(ColSituacao, 200);
    cxGridConsulta->horizontalHeader()->setStretchLastSection(true);
    conteudo()->addWidget(cxGridConsulta, 1);
    auto* lblLegenda = new QLabel(legenda(), this);
    lblLegenda->setObjectName(QStringLiteral("lblLegenda"));
    lblLegenda->setTextFormat(Qt::RichText);
    lblLegenda->setWordWrap(true);
    conteudo()->addWidget(lblLegenda);

    sefaz_->aoProgredir
        = [](const QString&) { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
}

TF_ConsultaClienteSefazMultiSelecao::~TF_ConsultaClienteSefazMultiSelecao() = default;

void TF_ConsultaClienteSefazMultiSelecao::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    if (consultou_)
        return;
    consultou_ = true;
    // After the dialog is painted, so the user sees it fill.
    QTimer::singleShot(0, this, [this] {
        LimpaResultados();
        consultarDadosSefaz();
    });
}

void TF_ConsultaClienteSefazMultiSelecao::LimpaResultados()
{
    memPedidos->removeRows(0, memPedidos->rowCount());
    barraProgressoConsulta->setValue(0);
    lblConsultandoPedido->clear();
}

void TF_ConsultaClienteSefazMultiSelecao::adicionaResultado(const sefaz::ResultadoSefaz& r)
{
    const QColor fonte = corDaFonte(r.cor);
    QList<QStandardItem*> linha;
    for (const QString& texto : { QString::number(r.pedido), r.cliente, r.situacao, r.bloqueado, r.cor }) {
        auto* item = new QStandardItem(texto);
        item->setForeground(fonte);
        linha.append(item);
    }
    linha.at(ColPedido)->setData(r.pedido, Qt::EditRole);
    linha.at(ColSituacao)->setToolTip(r.motivo);
    linha.at(ColPedido)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    memPedidos->appendRow(linha);
    bloqueado = r.bloqueado == QLatin1String("SIM");
}

void TF_ConsultaClienteSefazMultiSelecao::consultarDadosSefaz()
{
    sefaz::AcompanhamentoSefaz acompanhamento;
    acompanhamento.inicia = [this](int total) { barraProgressoConsulta->setMaximum(total); };
    acompanhamento.avanca = [this](int posicao) {
        bloqueado = false;
        barraProgressoConsulta->setValue(posicao);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    acompanhamento.consultando = [this](const QString& texto) {
        lblConsultandoPedido->setText(texto);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    acompanhamento.resultado = [this](const sefaz::ResultadoSefaz& r) { adicionaResultado(r); };

    sefaz::consultarDadosSefaz(db_, *sefaz_, pedidos_, acompanhamento);
    concluida_ = true;
}

bool gerenciaConsultaClienteSefaz(Database& db, const sefaz::PedidosSefaz& pedidos, QWidget* owner)
{
    if (!sefaz::ExistePedidoParaConsulta(pedidos.linhas))
        return false;
    TF_ConsultaClienteSefazMultiSelecao dialogo(db, pedidos, owner);
    dialogo.exec();
    return dialogo.bloqueado;
}

} // namespace rot::ui
