// The grid's rows as an operation reads them: display order, filter applied, ticked only.
#include "console/LinhasDaGrade.h"
#include "common/ModeloGrade.h"
#include "console/ColunasConsole.h"
#include "console/FiltroGrade.h"

#include <gtest/gtest.h>
#include <QLocale>

using namespace rot;

TEST(LinhasDaGrade, SoAsMarcadasExibidasNaOrdemDaGrade)
{
    const QStringList campos { "SELECIONADO", "SEQUENCIAL_PEDIDO", "RAZAO_SOCIAL" };
    ModeloGrade modelo { colunasPendentes(), QLocale(QLocale::Portuguese, QLocale::Brazil) };
    modelo.carrega(campos,
        { { 0, 101, "Mercearia" }, { 0, 201, "Padaria" }, { 0, 102, "Açougue" }, { 0, 103, "Sacolão" } });
    FiltroGrade filtro { &modelo };
    for (int linha = 0; linha < 4; ++linha)
        modelo.defineMarca(linha, linha != 3); // 103 stays unticked

    // sorted by order number, descending; "10" hides the ticked 201
    filtro.sort(modelo.coluna("SEQUENCIAL_PEDIDO"), Qt::DescendingOrder);
    filtro.setFiltroColuna(modelo.coluna("SEQUENCIAL_PEDIDO"), "10");

    const LinhasGrade exibidas = linhasExibidas(filtro);
    EXPECT_EQ(chavesDe(exibidas, "SEQUENCIAL_PEDIDO"), (QList<qlonglong> { 103, 102, 101 }));
    const LinhasGrade marcadas = linhasMarcadasExibidas(filtro);
    EXPECT_EQ(chavesDe(marcadas, "SEQUENCIAL_PEDIDO"), (QList<qlonglong> { 102, 101 }));
    // any field of the list is readable, an unknown one is null
    EXPECT_EQ(marcadas.valor(0, "razao_social").toString(), "Açougue");
    EXPECT_TRUE(marcadas.valor(0, "NAO_EXISTE").isNull());
}
