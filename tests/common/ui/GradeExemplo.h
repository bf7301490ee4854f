#pragma once
// A small order grid as the windows build theirs: item model, sort/filter proxy, table
// view (with a tick column, a hidden column, a moved column and number formats).
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

namespace teste
{

struct GradeExemplo {
    enum Coluna {
        Sel,
        Pedido,
        RazaoSocial,
        Cidade,
        Emissao,
        Peso,
        Volumes,
        CodigoInterno,
        AlteradoEm,
        Colunas
    };

    GradeExemplo();

    QStandardItemModel modelo;
    QSortFilterProxyModel filtro;
    QTableView grade;
};

} // namespace teste
