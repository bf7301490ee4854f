#include "import/ColunasRetorno.h"

namespace rot::retorno
{

QList<ColunaLista> colunasRoteirizados()
{
    using F = FormatoColuna;
    return {
        { .campo = QStringLiteral("ID_RETORNO_ROTEIRIZADOR"),
            .titulo = QStringLiteral("Código"),
            .formato = F::Numero,
            .largura = 90 },
        { .campo = QStringLiteral("DATA_IMPORTACAO"),
            .titulo = QStringLiteral("Data Importação"),
            .largura = 150 },
        { .campo = QStringLiteral("SITUACAODESC"), .titulo = QStringLiteral("Situação"), .visivel = false },
        { .campo = QStringLiteral("CODIGO_EMPRESA"),
            .titulo = QStringLiteral("Empresa"),
            .formato = F::Numero,
            .visivel = false },
        { .campo = QStringLiteral("SITUACAO"), .titulo = QStringLiteral("Situação"), .visivel = false },
        { .campo = QStringLiteral("ARQUIVO"),
            .titulo = QStringLiteral(""),
            .filtravel = false,
            .visivel = false },
        { .campo = QStringLiteral("INCONSISTENCIAS"),
            .titulo = QStringLiteral("Inconsistências"),
            .largura = 600,
            .filtravel = false,
            .estica = true },
    };
}

QList<ColunaLista> colunasDetalhesRetorno(bool ravex)
{
    using F = FormatoColuna;
    return {
        { .campo = QStringLiteral("ROMANEIO"), .titulo = QStringLiteral("Romaneio"), .formato = F::Numero },
        { .campo = QStringLiteral("ID_RAVEX_ROMANEIO"),
            .titulo = QStringLiteral("ID Ravex"),
            .visivel = ravex },
        { .campo = QStringLiteral("DATA_SAIDA"), .titulo = QStringLiteral("Data Saída"), .formato = F::Data },
        { .campo = QStringLiteral("HORA_SAIDA"), .titulo = QStringLiteral("Hora Saída") },
        { .campo = QStringLiteral("NUMERO_PLACA"), .titulo = QStringLiteral("Placa") },
        { .campo = QStringLiteral("MODELO"), .titulo = QStringLiteral("Modelo") },
        { .campo = QStringLiteral("PROPRIETARIO"), .titulo = QStringLiteral("Proprietário") },
        { .campo = QStringLiteral("PEDIDO"), .titulo = QStringLiteral("Pedido"), .formato = F::Numero },
        { .campo = QStringLiteral("ID_RAVEX_PEDIDO"),
            .titulo = QStringLiteral("ID Ravex"),
            .visivel = ravex },
        { .campo = QStringLiteral("DATA_EMISSAO"), .titulo = QStringLiteral("Emissão"), .formato = F::Data },
        { .campo = QStringLiteral("RAZAO_SOCIAL"), .titulo = QStringLiteral("Cliente"), .estica = true },
        { .campo = QStringLiteral("VALOR"), .titulo = QStringLiteral("Valor"), .formato = F::Decimal2 },
        { .campo = QStringLiteral("ORDEM_CARREGAMENTO"), .titulo = QStringLiteral("Ordem") },
    };
}

} // namespace rot::retorno
