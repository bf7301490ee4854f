#include "console/ColunasConsole.h"

namespace rot
{

namespace
{
using F = FormatoColuna;

ColunaLista marcacao()
{
    return { .campo = QString::fromLatin1(ModeloGrade::campoMarcacao),
        .titulo = QString(),
        .formato = F::Texto,
        .largura = 30,
        .marcacao = true,
        .filtravel = false };
}

ColunaLista coluna(const char* campo, const QString& titulo, int largura, F formato = F::Texto)
{
    return { .campo = QString::fromLatin1(campo), .titulo = titulo, .formato = formato, .largura = largura };
}

// A wide text column: it takes the grid's spare width and gives up its lack.
ColunaLista larga(const char* campo, const QString& titulo, int largura, const char* campoCompleto = nullptr)
{
    ColunaLista c = coluna(campo, titulo, largura);
    c.estica = true;
    if (campoCompleto)
        c.campoCompleto = QString::fromLatin1(campoCompleto);
    return c;
}

// From "Razão Social" on, the pending and blocked grids show the same columns.
QList<ColunaLista> colunasCliente(const QString& tituloRazao)
{
    return {
        larga("RAZAO_SOCIAL", tituloRazao, 230),
        larga("NOME_FANTAZIA", QStringLiteral("Nome Fantasia"), 160),
        coluna("BAIRRO", QStringLiteral("Bairro"), 130),
        coluna("CIDADE", QStringLiteral("Cidade"), 130),
        coluna("REPRESENTANTE", QStringLiteral("Vendedor"), 130),
        coluna("DATA_EMISSAO", QStringLiteral("Emissão"), 82, F::Data),
        coluna("DATA_ENTREGA", QStringLiteral("Entrega"), 82, F::Data),
        coluna("TOTAL_PESO", QStringLiteral("Peso"), 90, F::Decimal2),
        coluna("TOTAL_QTDE", QStringLiteral("Volumes"), 72, F::Inteiro),
    };
}
} // namespace

QList<ColunaLista> colunasPendentes()
{
    QList<ColunaLista> c {
        marcacao(),
        coluna("SEQUENCIAL_PEDIDO", QStringLiteral("Pedido"), 72, F::Numero),
        coluna("SEQUENCIAL_ROMANEIO", QStringLiteral("Romaneio"), 72, F::Numero),
    };
    c += colunasCliente(QStringLiteral("Razão Social"));
    c.append(coluna("NOME", QStringLiteral("Região Venda"), 140));
    return c;
}

QList<ColunaLista> colunasInconsistentes()
{
    QList<ColunaLista> c {
        coluna("SEQUENCIAL_PEDIDO", QStringLiteral("Pedido"), 72, F::Numero),
        coluna("SEQUENCIAL_ROMANEIO", QStringLiteral("Romaneio"), 72, F::Numero),
        coluna("SITUACAO_SINTEGRA", QStringLiteral("Motivo"), 130),
    };
    c += colunasCliente(QStringLiteral("Razão Social"));
    c.append(coluna("NOME", QStringLiteral("Região Venda"), 140));
    return c;
}

QList<ColunaLista> colunasEnviados()
{
    QList<ColunaLista> c {
        marcacao(),
        coluna("SEQUENCIAL_PEDIDO", QStringLiteral("Pedido"), 72, F::Numero),
    };
    c += colunasCliente(QStringLiteral("Cliente"));
    c.append(coluna("NOME_ARQUIVO", QStringLiteral("Arquivo"), 220, F::NomeArquivo));
    return c;
}

QList<ColunaLista> colunasProdutos()
{
    return {
        marcacao(),
        larga("FAMILIA", QStringLiteral("Família"), 260),
        larga("GRUPO", QStringLiteral("Grupo"), 300),
    };
}

QList<ColunaLista> colunasVeiculos()
{
    ColunaLista idRavex = coluna("ID_INTEGRACAO_RAVEX", QStringLiteral("ID Ravex"), 90);
    idRavex.visivel = false;
    return {
        marcacao(),
        coluna("CODIGO", QStringLiteral("Código"), 70, F::Numero),
        idRavex,
        larga("DENOMINACAO", QStringLiteral("Descrição"), 200),
        coluna("NUMERO_PLACA", QStringLiteral("Placa"), 90),
        coluna("UF_PLACA", QStringLiteral("UF"), 40),
        larga("MODELO", QStringLiteral("Modelo"), 160),
        larga("PROPRIETARIO", QStringLiteral("Proprietário"), 280),
    };
}

QList<ColunaLista> colunasCargaClientes()
{
    return {
        coluna("CODIGO_CLIENTE", QStringLiteral("Código"), 70, F::Numero),
        // The list carries the file's texts, cut to the planner's widths; the cut shows.
        larga("RAZAO_SOCIAL", QStringLiteral("Razão Social"), 250, "RAZAO_SOCIAL_INTEIRA"),
        larga("ENDERECO", QStringLiteral("Endereço"), 330, "ENDERECO_INTEIRO"),
        coluna("CEP", QStringLiteral("CEP"), 80),
        larga("MUNICIPIO", QStringLiteral("Cidade"), 170, "MUNICIPIO_INTEIRO"),
        coluna("ESTADO", QStringLiteral("UF"), 40),
    };
}

} // namespace rot
