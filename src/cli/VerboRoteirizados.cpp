// `roteirizados`: the imported runs of a company and period, as the tab "Roteirizados"
// lists them. `detalhes`: a run's romaneios and their orders as they are now (the Ravex
// ids only for a Ravex 2.0 company, as the details window shows them). Both in the
// listing formats (csv, tabela, xlsx).
#include "cli/Listagem.h"
#include "cli/RetornoCli.h"
#include "cli/Verbos.h"
#include "import/ColunasRetorno.h"
#include "import/RotasImportadas.h"

namespace rot::cli
{

int verboRoteirizados(const ContextoVerbo& c)
{
    const Result r = retorno::abreRetornos(
        c.db, { .empresa = c.empresa, .dataInicial = c.periodo->inicio, .dataFinal = c.periodo->fim });
    // The tab's columns, with the state and the stored file's name that people ask for
    // here (the window shows the file through its button); the file's bytes stay out.
    QList<ColunaLista> colunas = retorno::colunasRoteirizados();
    for (ColunaLista& coluna : colunas)
        if (coluna.campo == QLatin1String("SITUACAODESC"))
            coluna.visivel = true;
    colunas.insert(3, { .campo = QStringLiteral("NOME_ARQUIVO"), .titulo = QStringLiteral("Arquivo") });
    return escreveListagem(c.opcoes,
        linhasDe(r,
            { QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), QStringLiteral("DATA_IMPORTACAO"),
                QStringLiteral("SITUACAO"), QStringLiteral("SITUACAODESC"), QStringLiteral("NOME_ARQUIVO"),
                QStringLiteral("INCONSISTENCIAS") }),
        colunas, { QStringLiteral("importação"), QStringLiteral("importações") });
}

int verboDetalhes(const ContextoVerbo& c)
{
    const bool ravex = retorno::layoutDaEmpresa(c.db, c.empresa) == retorno::kLayoutRavex;
    const Result romaneios = retorno::abreRomaneiosRetorno(c.db, c.idRetorno);
    const Result pedidos = retorno::abrePedidosRetorno(c.db, c.idRetorno);

    // One row per order, under its romaneio's fields, romaneio by romaneio.
    LinhasListagem l;
    l.campos = QStringList { "ROMANEIO", "ID_RAVEX_ROMANEIO", "DATA_SAIDA", "HORA_SAIDA", "NUMERO_PLACA",
        "MODELO", "PROPRIETARIO", "PEDIDO", "ID_RAVEX_PEDIDO", "DATA_EMISSAO", "RAZAO_SOCIAL", "VALOR",
        "ORDEM_CARREGAMENTO" };
    for (int i = 0; i < romaneios.rowCount(); ++i) {
        const QVariant romaneio = romaneios.value(i, QStringLiteral("sequencial_romaneio"));
        const auto deRomaneio
            = [&](const char* campo) { return romaneios.value(i, QString::fromLatin1(campo)); };
        for (int j = 0; j < pedidos.rowCount(); ++j) {
            if (pedidos.value(j, QStringLiteral("sequencial_romaneio")).toLongLong() != romaneio.toLongLong())
                continue;
            const auto dePedido
                = [&](const char* campo) { return pedidos.value(j, QString::fromLatin1(campo)); };
            l.linhas << QVector<QVariant> { romaneio, ravex ? deRomaneio("id_integracao_ravex") : QVariant(),
                deRomaneio("data_saida"), deRomaneio("hora_saida"), deRomaneio("numero_placa"),
                deRomaneio("modelo"), deRomaneio("proprietario"), dePedido("sequencial_pedido"),
                ravex ? dePedido("id_integracao_ravex") : QVariant(), dePedido("data_emissao"),
                dePedido("razao_social"), dePedido("valor"), dePedido("ordem_carregamento") };
        }
    }
    return escreveListagem(c.opcoes, l, retorno::colunasDetalhesRetorno(ravex),
        { QStringLiteral("pedido da importação %1").arg(c.idRetorno),
            QStringLiteral("pedidos da importação %1").arg(c.idRetorno) });
}

} // namespace rot::cli
