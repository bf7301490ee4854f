#include "console/ui/ImpressaoGrade.h"

#include <algorithm>
#include <QAbstractItemModel>
#include <QDateTime>
#include <QHeaderView>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTableView>

namespace rot::ui
{

namespace
{
constexpr double margemMm = 12.7;
constexpr double cabecalhoMm = 6.35;

struct ColunaImpressa {
    int secao;
    double largura;
};

double mm(double milimetros, const QPrinter& impressora)
{
    return milimetros * impressora.resolution() / 25.4;
}
} // namespace

QList<double> ajustaLarguras(const QList<double>& larguras, double larguraPagina)
{
    QList<double> out;
    if (larguras.isEmpty())
        return out;
    double total = 0;
    for (double l : larguras)
        total += qMax(0.0, l);
    if (total <= 0) {
        out.fill(larguraPagina / larguras.size(), larguras.size());
        return out;
    }
    if (total <= larguraPagina) {
        for (double l : larguras)
            out.append(larguraPagina * qMax(0.0, l) / total);
        return out;
    }
    // The common width L with sum(min(width, L)) equal to the page width.
    QList<double> ordenadas = larguras;
    std::sort(ordenadas.begin(), ordenadas.end());
    double restante = larguraPagina;
    qsizetype colunas = ordenadas.size();
    double teto = 0;
    for (double l : ordenadas) {
        l = qMax(0.0, l);
        if (l * colunas > restante) {
            teto = restante / colunas;
            break;
        }
        restante -= l;
        --colunas;
    }
    for (double l : larguras)
        out.append(qMin(qMax(0.0, l), teto));
    return out;
}

ImpressaoGrade::ImpressaoGrade(QTableView& grade, QObject* parent)
    : QObject(parent)
    , grade_(grade)
{
}

void ImpressaoGrade::configura(QPrinter& impressora)
{
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setPageOrientation(QPageLayout::Landscape);
    // The margins are drawn here, so the header and footer can sit inside them.
    impressora.setFullPage(true);
    impressora.setPageMargins(QMarginsF(margemMm, margemMm, margemMm, margemMm), QPageLayout::Millimeter);
}

int ImpressaoGrade::imprime(QPrinter& impressora) const
{
    const QAbstractItemModel* modelo = grade_.model();
    if (!modelo)
        return 0;
    QPainter p(&impressora);
    if (!p.isActive())
        return 0;

    const QRectF folha = impressora.pageLayout().fullRectPixels(impressora.resolution());
    const double margem = mm(margemMm, impressora);
    const QRectF corpo = folha.adjusted(margem, margem, -margem, -margem);
    const double distanciaCabecalho = mm(cabecalhoMm, impressora);

    QFont fonte = grade_.font();
    fonte.setPointSizeF(qMax(7.0, fonte.pointSizeF()));
    p.setFont(fonte);
    const double alturaLinha = p.fontMetrics().height() * 1.45;
    const double recuo = p.fontMetrics().horizontalAdvance(u' ');

    // Shown columns in the header's order, fitted to the page width.
    const QHeaderView* cabecalho = grade_.horizontalHeader();
    const int linhas = modelo->rowCount();
    QList<int> secoes;
    QList<double> larguras;
    for (int v = 0; v < cabecalho->count(); ++v) {
        const int s = cabecalho->logicalIndex(v);
        if (s < 0 || grade_.isColumnHidden(s))
            continue;
        // As wide as the caption and the texts need (the first rows tell well enough).
        double largura = p.fontMetrics().horizontalAdvance(modelo->headerData(s, Qt::Horizontal).toString());
        for (int linha = 0; linha < qMin(linhas, 1000); ++linha)
            largura = qMax(largura,
                double(p.fontMetrics().horizontalAdvance(
                    modelo->index(linha, s).data(Qt::DisplayRole).toString())));
        secoes.append(s);
        larguras.append(largura + 3 * recuo);
    }
    const QList<double> ajustadas = ajustaLarguras(larguras, corpo.width());

    const int porPagina = qMax(1, int((corpo.height() - alturaLinha) / alturaLinha));
    const int paginas = qMax(1, (linhas + porPagina - 1) / porPagina);
    const QString impresso = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const QPen linhaGrade(QColor(0x90, 0x90, 0x90), 0);

    for (int pagina = 0; pagina < paginas; ++pagina) {
        if (pagina > 0)
            impressora.newPage();
        // Page header and footer, 6.35 mm from the edges.
        const QRectF topo(corpo.left(), folha.top() + distanciaCabecalho, corpo.width(), alturaLinha);
        const QRectF rodape(
            corpo.left(), folha.bottom() - distanciaCabecalho - alturaLinha, corpo.width(), alturaLinha);
        p.setPen(Qt::black);
        p.drawText(topo, Qt::AlignLeft | Qt::AlignVCenter, titulo_);
        p.drawText(topo, Qt::AlignRight | Qt::AlignVCenter, subtitulo_);
        p.drawText(rodape, Qt::AlignLeft | Qt::AlignVCenter, impresso);
        p.drawText(rodape, Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(paginas));

        // Column captions on grey.
        double x = corpo.left();
        double y = corpo.top();
        for (int c = 0; c < secoes.size(); ++c) {
            const QRectF celula(x, y, ajustadas[c], alturaLinha);
            p.fillRect(celula, QColor(0xC8, 0xC8, 0xC8));
            p.setPen(linhaGrade);
            p.drawRect(celula);
            p.setPen(Qt::black);
            p.drawText(celula.adjusted(recuo, 0, -recuo, 0), Qt::AlignCenter,
                p.fontMetrics().elidedText(modelo->headerData(secoes[c], Qt::Horizontal).toString(),
                    Qt::ElideRight, int(celula.width() - 2 * recuo)));
            x += ajustadas[c];
        }
        y += alturaLinha;

        const int ultima = qMin(linhas, (pagina + 1) * porPagina);
        for (int linha = pagina * porPagina; linha < ultima; ++linha) {
            x = corpo.left();
            for (int c = 0; c < secoes.size(); ++c) {
                const QModelIndex i = modelo->index(linha, secoes[c]);
                const QRectF celula(x, y, ajustadas[c], alturaLinha);
                p.setPen(linhaGrade);
                p.drawRect(celula);
                const QVariant cor = i.data(Qt::ForegroundRole);
                p.setPen(cor.canConvert<QColor>() ? cor.value<QColor>() : QColor(Qt::black));
                QString texto = i.data(Qt::DisplayRole).toString();
                const QVariant marca = i.data(Qt::CheckStateRole);
                if (marca.isValid())
                    texto = marca.toInt() == Qt::Checked ? QStringLiteral("X") : QString();
                const QVariant alinhamento = i.data(Qt::TextAlignmentRole);
                const Qt::Alignment a = alinhamento.isValid() ? Qt::Alignment(alinhamento.toInt())
                                                              : (Qt::AlignLeft | Qt::AlignVCenter);
                p.drawText(celula.adjusted(recuo, 0, -recuo, 0), int(a),
                    p.fontMetrics().elidedText(texto, Qt::ElideRight, int(celula.width() - 2 * recuo)));
                x += ajustadas[c];
            }
            y += alturaLinha;
        }
    }
    return paginas;
}

QPrintPreviewDialog* ImpressaoGrade::visualiza(QWidget* janela)
{
    if (preview_)
        preview_->close(); // one preview at a time; the new one shows the grid as it is now
    auto* dialogo = new QPrintPreviewDialog(janela); // owns its printer
    configura(*dialogo->printer());
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialogo, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* alvo) { imprime(*alvo); });
    // Maximised (the size is for window managers that ignore the request), zoomed to
    // the page's width so the columns are readable at once.
    if (const QScreen* tela = dialogo->screen())
        dialogo->resize(tela->availableGeometry().size());
    dialogo->setWindowState(dialogo->windowState() | Qt::WindowMaximized);
    if (auto* previa = dialogo->findChild<QPrintPreviewWidget*>())
        previa->fitToWidth();
    dialogo->setModal(false);
    dialogo->show();
    preview_ = dialogo;
    return dialogo;
}

} // namespace rot::ui
