#include "host/ui/TF_ProcessarContabilizacaoInconsistencia.h"

#include "common/Funcoes.h"
#include "common/ModeloGrade.h"
#include "host/ErroBanco.h"

#include <QDate>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace rot::ui
{

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    Database& db, QWidget* parent)
    : TF_Single_Form5(parent)
    , db_(db)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(820, 420);

    B_Imprime = adicionaBotao(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QString(),
        style()->standardIcon(QStyle::SP_FileIcon));
    connect(
        B_Imprime, &QToolButton::clicked, this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);

    using F = FormatoColuna;
    const auto coluna = [](const char* campo, const char* titulo, F formato = F::Texto) {
        return ColunaLista {
            .campo = QString::fromLatin1(campo), .titulo = QString::fromUtf8(titulo), .formato = formato
        };
    };
    // A read-only list: no tick column. Texts in Brazilian Portuguese, whatever the
    // host process's own locale.
    Q_Inconsistencia
        = new ModeloGrade({ coluna("CODIGO_EMPRESA", "Empresa", F::Numero), coluna("DATA", "Data", F::Data),
                              coluna("CHAVE", "Chave"), coluna("ESPECIE", "Espécie"),
                              coluna("DOCUMENTO", "Documento"), coluna("DESCRICAO", "Descrição") },
            QLocale(QLocale::Portuguese, QLocale::Brazil), this);
    cxGrid = new QTableView(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid->setModel(Q_Inconsistencia);
    cxGrid->horizontalHeader()->setStretchLastSection(true);
    cxGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    conteudo()->addWidget(cxGrid);

    const QDate hoje = DataHoraServidor(db_).date();
    sEmpresaContabil = NomeEmpresa(db_, EmpresaCorrente(db_).toLongLong());
    sPeriodoContabil = hoje.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
        + hoje.toString(QStringLiteral("dd/MM/yyyy"));
}

void TF_ProcessarContabilizacaoInconsistencia::Q_InconsistenciaReabre()
{
    Q_Inconsistencia->carrega(db_.exec(sqlInconsistencias()));
}

int TF_ProcessarContabilizacaoInconsistencia::quantidade() const
{
    return Q_Inconsistencia->rowCount();
}

QString TF_ProcessarContabilizacaoInconsistencia::RelatorioHtml() const
{
    QString html = QStringLiteral("<h3>Relação Inconsistências Contabilização</h3>"
                                  "<p><b>Empresa:</b> %1<br><b>Período:</b> %2</p>"
                                  "<table border=1 cellspacing=0 cellpadding=2 width=100%><tr>")
                       .arg(sEmpresaContabil.toHtmlEscaped(), sPeriodoContabil.toHtmlEscaped());
    for (const auto& c : Q_Inconsistencia->colunas())
        html += QStringLiteral("<th>%1</th>").arg(c.titulo.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (int r = 0; r < Q_Inconsistencia->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < Q_Inconsistencia->columnCount(); ++c)
            html += QStringLiteral("<td>%1</td>")
                        .arg(Q_Inconsistencia->index(r, c).data().toString().toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void TF_ProcessarContabilizacaoInconsistencia::imprime(QPrinter& printer) const
{
    QTextDocument doc;
    doc.setHtml(RelatorioHtml());
    doc.print(&printer);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialogo(&printer, this);
    if (dialogo.exec() == QDialog::Accepted)
        imprime(printer);
}

} // namespace rot::ui
