// `roteirizados`: the imported runs of a company and period, as the tab "Roteirizados"
// lists them. `detalhes`: a run's romaneios and their orders as they are now (the Ravex
// ids only for a Ravex 2.0 company, as the details window shows them).
#include "cli/RetornoCli.h"
#include "cli/Saida.h"
#include "cli/Verbos.h"
#include "import/RotasImportadas.h"

namespace rot::cli
{

int verboRoteirizados(const ContextoVerbo& c)
{
    const Result r = retorno::abreRetornos(
        c.db, { .empresa = c.empresa, .dataInicial = c.periodo->inicio, .dataFinal = c.periodo->fim });
    QString texto = QStringLiteral("Código\tData Importação\tSituação\tArquivo\tBytes\tInconsistências\n");
    for (int i = 0; i < r.rowCount(); ++i) {
        const QVariant arquivo = r.value(i, QStringLiteral("arquivo"));
        texto += QStringList({ textoCampo(r.value(i, QStringLiteral("id_retorno_roteirizador"))),
                                 textoCampo(r.value(i, QStringLiteral("data_importacao"))),
                                 textoCampo(r.value(i, QStringLiteral("situacaodesc"))),
                                 textoCampo(r.value(i, QStringLiteral("nome_arquivo"))),
                                 QString::number(arquivo.isNull() ? 0 : arquivo.toByteArray().size()),
                                 textoCampo(r.value(i, QStringLiteral("inconsistencias"))) })
                     .join(QLatin1Char('\t'))
            + QLatin1Char('\n');
    }
    return escreveSaida(texto);
}

int verboDetalhes(const ContextoVerbo& c)
{
    const bool ravex = retorno::layoutDaEmpresa(c.db, c.empresa) == retorno::kLayoutRavex;
    const Result romaneios = retorno::abreRomaneiosRetorno(c.db, c.idRetorno);
    const Result pedidos = retorno::abrePedidosRetorno(c.db, c.idRetorno);

    const auto campo = [](const Result& r, int i, const char* nome) {
        return textoCampo(r.value(i, QString::fromLatin1(nome)));
    };
    QString texto = QStringLiteral("Retorno: %1\n").arg(c.idRetorno);
    for (int i = 0; i < romaneios.rowCount(); ++i) {
        const qlonglong romaneio = romaneios.value(i, QStringLiteral("sequencial_romaneio")).toLongLong();
        texto += QStringLiteral("Romaneio %1").arg(romaneio);
        if (ravex)
            texto += QStringLiteral("\tID Ravex %1").arg(campo(romaneios, i, "id_integracao_ravex"));
        texto += QStringLiteral("\tData Saída %1\tHora Saída %2\tPlaca %3\tModelo %4\tProprietário %5\n")
                     .arg(campo(romaneios, i, "data_saida"), campo(romaneios, i, "hora_saida"),
                         campo(romaneios, i, "numero_placa"), campo(romaneios, i, "modelo"),
                         campo(romaneios, i, "proprietario"));
        for (int j = 0; j < pedidos.rowCount(); ++j) {
            if (pedidos.value(j, QStringLiteral("sequencial_romaneio")).toLongLong() != romaneio)
                continue;
            texto += QStringLiteral("  Pedido %1").arg(campo(pedidos, j, "sequencial_pedido"));
            if (ravex)
                texto += QStringLiteral("\tID Ravex %1").arg(campo(pedidos, j, "id_integracao_ravex"));
            texto += QStringLiteral("\tEmissão %1\tCliente %2\tValor %3\tOrdem %4\n")
                         .arg(campo(pedidos, j, "data_emissao"), campo(pedidos, j, "razao_social"),
                             campo(pedidos, j, "valor"), campo(pedidos, j, "ordem_carregamento"));
        }
    }
    return escreveSaida(texto);
}

} // namespace rot::cli
