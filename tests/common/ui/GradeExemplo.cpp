#include "common/ui/GradeExemplo.h"

#include "common/PapeisGrade.h"

#include <QDate>
#include <QDateTime>
#include <QHeaderView>

namespace teste
{

namespace
{

struct LinhaExemplo {
    bool marcada;
    int pedido;
    const char* razaoSocial;
    const char* cidade;
    QDate emissao;
    double peso;
    int volumes;
    QDateTime alteradoEm; // invalid: no value
};

QStandardItem* item(const QVariant& valor)
{
    auto* novo = new QStandardItem;
    if (valor.isValid())
        novo->setData(valor, Qt::EditRole);
    return novo;
}

} // namespace

GradeExemplo::GradeExemplo()
{
    const LinhaExemplo linhas[] = {
        { true, 101, "Padaria São João", "Fortaleza", QDate(2024, 3, 5), 1234.5, 12,
            QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)) },
        { false, 102, "Açougue Ñandú & Cia", "Recife", QDate(2024, 2, 1), 77, 4, {} },
        { false, 103, "Mercearia Irmãos Übel", "Natal", QDate(2023, 12, 31), 98.25, 3, {} },
        { true, 104, "Bar do Zé", "Fortaleza", QDate(2024, 1, 15), 5000, 1500,
            QDateTime(QDate(2024, 1, 15), QTime(0, 0)) },
        { true, 105, "Empório Ação", "Recife", QDate(2024, 1, 20), 10, 1, {} },
    };
    modelo.setHorizontalHeaderLabels(
        { QStringLiteral("Sel"), QStringLiteral("Pedido"), QStringLiteral("Razão Social"),
            QStringLiteral("Cidade"), QStringLiteral("Emissão"), QStringLiteral("Peso"),
            QStringLiteral("Volumes"), QStringLiteral("Código interno"), QStringLiteral("Alterado em") });
    modelo.setHeaderData(Peso, Qt::Horizontal, QStringLiteral("##,##0.00"), rot::ui::PapelFormatoExibicao);
    modelo.setHeaderData(Volumes, Qt::Horizontal, QStringLiteral("##,##0"), rot::ui::PapelFormatoExibicao);
    for (const auto& l : linhas) {
        auto* marca = new QStandardItem;
        marca->setCheckable(true);
        marca->setCheckState(l.marcada ? Qt::Checked : Qt::Unchecked);
        modelo.appendRow({ marca, item(l.pedido), item(QString::fromUtf8(l.razaoSocial)),
            item(QString::fromUtf8(l.cidade)), item(l.emissao), item(l.peso), item(l.volumes),
            item(QStringLiteral("INT-%1").arg(l.pedido)), item(l.alteradoEm) });
    }

    // The user filtered out one city and sorted by weight, heaviest first.
    filtro.setSourceModel(&modelo);
    filtro.setFilterKeyColumn(Cidade);
    filtro.setFilterRegularExpression(QStringLiteral("^(?!Recife$)"));
    filtro.sort(Peso, Qt::DescendingOrder);

    grade.setModel(&filtro);
    grade.hideColumn(CodigoInterno);
    grade.horizontalHeader()->moveSection(Emissao, 1);
    grade.setColumnWidth(Pedido, 60);
    grade.setColumnWidth(RazaoSocial, 240);
    // Far fewer rows fit on screen than the list holds.
    grade.resize(300, 40);
}

} // namespace teste
