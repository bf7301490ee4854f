#include "import/ui/DialogoPreviaDesfazer.h"

#include "common/TextoValor.h"
#include "import/TabelaPreviaDesfazer.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace rot::ui
{

DialogoPreviaDesfazer::DialogoPreviaDesfazer(const retorno::PreviaDesfazer& previa, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPreviaDesfazer"));
    setWindowTitle(parent ? parent->window()->windowTitle() : QString());
    auto* v = new QVBoxLayout(this);
    lblContagem = new QLabel(this);
    lblContagem->setObjectName(QStringLiteral("lblContagem"));
    lblContagem->setWordWrap(true);
    lblContagem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(lblContagem);

    const QList<QVector<QVariant>> linhas = retorno::linhasPrevia(previa);
    if (linhas.isEmpty()) {
        lblContagem->setText(retorno::textoPrevia(previa).join(u'\n'));
    } else {
        lblContagem->setText(retorno::contagemPrevia(previa));
        const QList<ColunaLista> colunas = retorno::colunasPrevia();
        const QLocale pessoas(QLocale::Portuguese, QLocale::Brazil);
        arvPrevia = new QTreeWidget(this);
        arvPrevia->setObjectName(QStringLiteral("arvPrevia"));
        arvPrevia->setColumnCount(int(colunas.size()));
        QStringList titulos;
        for (const ColunaLista& c : colunas)
            titulos << c.titulo;
        arvPrevia->setHeaderLabels(titulos);
        arvPrevia->setRootIsDecorated(true);
        arvPrevia->setUniformRowHeights(true);
        arvPrevia->setTextElideMode(Qt::ElideRight);
        // Each romaneio's own row holds the rows of what it lets go.
        const int tipo = int(retorno::camposPrevia().indexOf(QStringLiteral("TIPO")));
        QHash<qlonglong, QTreeWidgetItem*> romaneios;
        for (const QVector<QVariant>& linha : linhas) {
            const qlonglong romaneio = linha.value(0).toLongLong();
            QTreeWidgetItem* pai = romaneios.value(romaneio);
            const bool proprio = linha.value(tipo).toString() == QLatin1String("Romaneio");
            auto* item = pai && !proprio ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(arvPrevia);
            if (!pai)
                romaneios.insert(romaneio, item);
            for (int c = 0; c < colunas.size(); ++c) {
                // Under its romaneio a row need not say the romaneio again.
                const bool repete = pai && !proprio && c == 0;
                const QString texto
                    = repete ? QString() : textoValor(linha.value(c), colunas[c].formato, pessoas);
                item->setText(c, texto);
                item->setToolTip(c, texto);
                if (colunas[c].formato != FormatoColuna::Texto)
                    item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        arvPrevia->expandAll();
        for (int c = 0; c < colunas.size(); ++c)
            arvPrevia->resizeColumnToContents(c);
        arvPrevia->header()->setStretchLastSection(false);
        arvPrevia->header()->setSectionResizeMode(
            int(retorno::camposPrevia().indexOf(QStringLiteral("DESCRICAO"))), QHeaderView::Stretch);
        v->addWidget(arvPrevia, 1);
    }
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    v->addWidget(botoes);
    resize(900, 420);
}

} // namespace rot::ui
