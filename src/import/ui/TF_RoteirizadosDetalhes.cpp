#include "import/ui/TF_RoteirizadosDetalhes.h"

#include "common/TextoValor.h"
#include "import/RotasImportadas.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace rot::ui
{

namespace
{

// Both levels put their "ID Ravex" in the same column, so one switch shows or hides both.
constexpr int kColunaRavex = 1;

QString texto(const Result& r, int linha, const char* campo, FormatoColuna formato, const QLocale& locale)
{
    return textoValor(r.value(linha, QString::fromLatin1(campo)), formato, locale);
}

} // namespace

TF_RoteirizadosDetalhes::TF_RoteirizadosDetalhes(Database& db, QWidget* parent)
    : TF_Single_Form5(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("F_RoteirizadosDetalhes"));
    setWindowTitle(QStringLiteral("Pedidos Detalhes"));
    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Retorno: "), this);
    lblRetorno = new QLabel(this);
    lblRetorno->setObjectName(QStringLiteral("lblRetorno"));
    linha->addWidget(rotulo);
    linha->addWidget(lblRetorno);
    linha->addStretch(1);
    conteudo()->setContentsMargins(6, 6, 6, 6);
    conteudo()->addLayout(linha);

    cxGridPedidos = new QTreeWidget(this);
    cxGridPedidos->setObjectName(QStringLiteral("cxGridPedidos"));
    cxGridPedidos->setHeaderLabels({ QStringLiteral("Romaneio"), QStringLiteral("ID Ravex"),
        QStringLiteral("Data Saída"), QStringLiteral("Hora Saída"), QStringLiteral("Placa"),
        QStringLiteral("Modelo"), QStringLiteral("Proprietário") });
    cxGridPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridPedidos->setAlternatingRowColors(true);
    cxGridPedidos->header()->setStretchLastSection(true);
    conteudo()->addWidget(cxGridPedidos, 1);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TF_RoteirizadosDetalhes::defineRetorno(qlonglong idRetorno, int layout)
{
    idRetorno_ = idRetorno;
    layout_ = layout;
    lblRetorno->setText(QString::number(idRetorno));
}

void TF_RoteirizadosDetalhes::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TF_RoteirizadosDetalhes::FormShow()
{
    // Maximised, and centred on the main form for window managers that ignore it.
    if (QWidget* principal = parentWidget()) {
        const QRect area = principal->window()->geometry();
        move(area.center() - rect().center());
    }
    qryPedidos_ = retorno::abrePedidosRetorno(db_, idRetorno_);
    qryRomaneios_ = retorno::abreRomaneiosRetorno(db_, idRetorno_);
    preencheGrade();
    cxGridPedidos->setColumnHidden(kColunaRavex, layout_ != retorno::kLayoutRavex);
}

void TF_RoteirizadosDetalhes::preencheGrade()
{
    const QLocale l = locale();
    using F = FormatoColuna;
    cxGridPedidos->clear();
    for (int i = 0; i < qryRomaneios_.rowCount(); ++i) {
        const QVariant romaneio = qryRomaneios_.value(i, QStringLiteral("sequencial_romaneio"));
        auto* item = new QTreeWidgetItem(cxGridPedidos,
            { texto(qryRomaneios_, i, "sequencial_romaneio", F::Numero, l),
                texto(qryRomaneios_, i, "id_integracao_ravex", F::Texto, l),
                texto(qryRomaneios_, i, "data_saida", F::Data, l),
                texto(qryRomaneios_, i, "hora_saida", F::Texto, l),
                texto(qryRomaneios_, i, "numero_placa", F::Texto, l),
                texto(qryRomaneios_, i, "modelo", F::Texto, l),
                texto(qryRomaneios_, i, "proprietario", F::Texto, l) });
        // The detail level's own captions, as a header row under the romaneio.
        auto* cabecalho = new QTreeWidgetItem(item,
            { QStringLiteral("Pedido"), QStringLiteral("ID Ravex"), QStringLiteral("Emissão"),
                QStringLiteral("Cliente"), QStringLiteral("Valor"), QStringLiteral("Ordem") });
        cabecalho->setFlags(Qt::ItemIsEnabled);
        QFont negrito = cabecalho->font(0);
        negrito.setBold(true);
        for (int c = 0; c < 6; ++c)
            cabecalho->setFont(c, negrito);
        for (int j = 0; j < qryPedidos_.rowCount(); ++j) {
            if (qryPedidos_.value(j, QStringLiteral("sequencial_romaneio")) != romaneio)
                continue;
            auto* p = new QTreeWidgetItem(item,
                { texto(qryPedidos_, j, "sequencial_pedido", F::Numero, l),
                    texto(qryPedidos_, j, "id_integracao_ravex", F::Texto, l),
                    texto(qryPedidos_, j, "data_emissao", F::Data, l),
                    texto(qryPedidos_, j, "razao_social", F::Texto, l),
                    texto(qryPedidos_, j, "valor", F::Decimal2, l),
                    texto(qryPedidos_, j, "ordem_carregamento", F::Texto, l) });
            p->setData(0, Qt::UserRole, qryPedidos_.value(j, QStringLiteral("sequencial_pedido")));
            p->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

} // namespace rot::ui
