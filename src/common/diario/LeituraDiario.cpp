#include "common/diario/LeituraDiario.h"

namespace rot::diario
{

Result abreDiario(Database& db, const FiltroDiario& f)
{
    return db.exec(
        QStringLiteral(
            "SELECT d.ID_DIARIO, d.DATA_HORA, d.USUARIO, d.TIPO, d.ORIGEM,\n"
            "       CASE WHEN d.ENSAIO THEN 'Sim' ELSE 'Não' END AS ENSAIO, d.DESFECHO, d.PEDIDOS, d.ROTAS,\n"
            "       d.ROMANEIOS, d.REJEITADOS, d.ID_RETORNO_ROTEIRIZADOR, d.MENSAGEM\n"
            "  FROM NORAX_VEN.ROTEIRIZACAO_DIARIO d\n"
            " WHERE d.CODIGO_EMPRESA = CAST(:empresa AS integer)\n"
            "   AND d.DATA_HORA >= CAST(:de AS date)\n"
            "   AND d.DATA_HORA < CAST(:ate AS date) + 1\n"
            "   AND (:tipo = '' OR d.TIPO = :tipo)\n"
            "   AND (:desfecho = '' OR d.DESFECHO = :desfecho)\n"
            "   AND (CAST(:pedido AS bigint) = 0 OR EXISTS (\n"
            "          SELECT 1 FROM NORAX_VEN.ROTEIRIZACAO_DIARIO_CHAVE k\n"
            "           WHERE k.ID_DIARIO = d.ID_DIARIO AND k.TIPO = 'PEDIDO'\n"
            "             AND k.CHAVE = CAST(:pedido AS bigint)))\n"
            " ORDER BY d.DATA_HORA, d.ID_DIARIO"),
        { { QStringLiteral("empresa"), f.empresa },
            { QStringLiteral("de"), f.dataInicial.toString(Qt::ISODate) },
            { QStringLiteral("ate"), f.dataFinal.toString(Qt::ISODate) }, { QStringLiteral("tipo"), f.tipo },
            { QStringLiteral("desfecho"), f.desfecho }, { QStringLiteral("pedido"), f.pedido } });
}

QList<ColunaLista> colunasDiario()
{
    using F = FormatoColuna;
    return {
        { .campo = QStringLiteral("ID_DIARIO"),
            .titulo = QStringLiteral("Código"),
            .formato = F::Numero,
            .largura = 80 },
        { .campo = QStringLiteral("DATA_HORA"), .titulo = QStringLiteral("Data/Hora"), .largura = 150 },
        { .campo = QStringLiteral("USUARIO"), .titulo = QStringLiteral("Usuário"), .largura = 100 },
        { .campo = QStringLiteral("TIPO"), .titulo = QStringLiteral("Tipo"), .largura = 110 },
        { .campo = QStringLiteral("ORIGEM"),
            .titulo = QStringLiteral("Roteirizador/Serviço"),
            .largura = 130 },
        { .campo = QStringLiteral("ENSAIO"), .titulo = QStringLiteral("Simulação"), .largura = 70 },
        { .campo = QStringLiteral("DESFECHO"), .titulo = QStringLiteral("Resultado"), .largura = 120 },
        { .campo = QStringLiteral("PEDIDOS"),
            .titulo = QStringLiteral("Pedidos"),
            .formato = F::Inteiro,
            .largura = 70 },
        { .campo = QStringLiteral("ROTAS"),
            .titulo = QStringLiteral("Rotas"),
            .formato = F::Inteiro,
            .largura = 60 },
        { .campo = QStringLiteral("ROMANEIOS"),
            .titulo = QStringLiteral("Romaneios"),
            .formato = F::Inteiro,
            .largura = 80 },
        { .campo = QStringLiteral("REJEITADOS"),
            .titulo = QStringLiteral("Rejeitados"),
            .formato = F::Inteiro,
            .largura = 80 },
        { .campo = QStringLiteral("ID_RETORNO_ROTEIRIZADOR"),
            .titulo = QStringLiteral("Importação"),
            .formato = F::Numero,
            .largura = 90 },
        { .campo = QStringLiteral("MENSAGEM"),
            .titulo = QStringLiteral("Mensagem"),
            .largura = 400,
            .estica = true },
    };
}

Result abreChavesDiario(Database& db, qlonglong empresa, qlonglong idDiario)
{
    return db.exec(
        QStringLiteral("SELECT k.TIPO AS TIPO_CHAVE, k.CHAVE, k.DESFECHO, k.DETALHE\n"
                       "  FROM NORAX_VEN.ROTEIRIZACAO_DIARIO_CHAVE k\n"
                       "  JOIN NORAX_VEN.ROTEIRIZACAO_DIARIO d ON d.ID_DIARIO = k.ID_DIARIO\n"
                       " WHERE d.ID_DIARIO = CAST(:id AS bigint)\n"
                       "   AND d.CODIGO_EMPRESA = CAST(:empresa AS integer)\n"
                       " ORDER BY CASE k.TIPO WHEN 'RETORNO' THEN 1 WHEN 'ROMANEIO' THEN 2 ELSE 3 END,\n"
                       "          k.CHAVE"),
        { { QStringLiteral("id"), idDiario }, { QStringLiteral("empresa"), empresa } });
}

QList<ColunaLista> colunasChavesDiario()
{
    return {
        { .campo = QStringLiteral("TIPO_CHAVE"), .titulo = QStringLiteral("Tipo"), .largura = 90 },
        { .campo = QStringLiteral("CHAVE"),
            .titulo = QStringLiteral("Código"),
            .formato = FormatoColuna::Numero },
        { .campo = QStringLiteral("DESFECHO"), .titulo = QStringLiteral("Resultado"), .largura = 120 },
        { .campo = QStringLiteral("DETALHE"),
            .titulo = QStringLiteral("Detalhe"),
            .largura = 400,
            .estica = true },
    };
}

Result abreConteudosDiario(Database& db, qlonglong empresa, qlonglong idDiario)
{
    return db.exec(
        QStringLiteral("SELECT c.ORDEM,\n"
                       "       CASE c.SENTIDO WHEN 'E' THEN 'Enviado' ELSE 'Recebido' END AS SENTIDO,\n"
                       "       c.NOME, octet_length(c.CONTEUDO) AS BYTES\n"
                       "  FROM NORAX_VEN.ROTEIRIZACAO_DIARIO_CONTEUDO c\n"
                       "  JOIN NORAX_VEN.ROTEIRIZACAO_DIARIO d ON d.ID_DIARIO = c.ID_DIARIO\n"
                       " WHERE d.ID_DIARIO = CAST(:id AS bigint)\n"
                       "   AND d.CODIGO_EMPRESA = CAST(:empresa AS integer)\n"
                       " ORDER BY c.ORDEM"),
        { { QStringLiteral("id"), idDiario }, { QStringLiteral("empresa"), empresa } });
}

QList<ColunaLista> colunasConteudosDiario()
{
    using F = FormatoColuna;
    return {
        { .campo = QStringLiteral("ORDEM"),
            .titulo = QStringLiteral("Nº"),
            .formato = F::Numero,
            .largura = 50 },
        { .campo = QStringLiteral("SENTIDO"), .titulo = QStringLiteral("Sentido"), .largura = 80 },
        { .campo = QStringLiteral("NOME"), .titulo = QStringLiteral("Nome"), .largura = 300, .estica = true },
        { .campo = QStringLiteral("BYTES"),
            .titulo = QStringLiteral("Bytes"),
            .formato = F::Inteiro,
            .largura = 90 },
    };
}

QByteArray conteudoDiario(Database& db, qlonglong empresa, qlonglong idDiario, int ordem)
{
    const Result r
        = db.exec(QStringLiteral("SELECT encode(c.CONTEUDO, 'base64')\n"
                                 "  FROM NORAX_VEN.ROTEIRIZACAO_DIARIO_CONTEUDO c\n"
                                 "  JOIN NORAX_VEN.ROTEIRIZACAO_DIARIO d ON d.ID_DIARIO = c.ID_DIARIO\n"
                                 " WHERE d.ID_DIARIO = CAST(:id AS bigint)\n"
                                 "   AND d.CODIGO_EMPRESA = CAST(:empresa AS integer)\n"
                                 "   AND c.ORDEM = CAST(:ordem AS integer)"),
            { { QStringLiteral("id"), idDiario }, { QStringLiteral("empresa"), empresa },
                { QStringLiteral("ordem"), ordem } });
    return r.empty() ? QByteArray() : QByteArray::fromBase64(r.value(0, 0).toString().toLatin1());
}

Result abreTrajetoPedido(Database& db, qlonglong empresa, qlonglong pedido)
{
    return db.exec(
        QStringLiteral(
            "SELECT d.DATA_HORA, d.ID_DIARIO, d.TIPO, d.ORIGEM,\n"
            "       CASE WHEN d.ENSAIO THEN 'Sim' ELSE 'Não' END AS ENSAIO, k.DESFECHO, k.DETALHE,\n"
            "       d.ID_RETORNO_ROTEIRIZADOR, d.USUARIO\n"
            "  FROM NORAX_VEN.ROTEIRIZACAO_DIARIO_CHAVE k\n"
            "  JOIN NORAX_VEN.ROTEIRIZACAO_DIARIO d ON d.ID_DIARIO = k.ID_DIARIO\n"
            " WHERE k.TIPO = 'PEDIDO' AND k.CHAVE = CAST(:pedido AS bigint)\n"
            "   AND d.CODIGO_EMPRESA = CAST(:empresa AS integer)\n"
            " ORDER BY d.DATA_HORA, d.ID_DIARIO"),
        { { QStringLiteral("pedido"), pedido }, { QStringLiteral("empresa"), empresa } });
}

QList<ColunaLista> colunasTrajetoPedido()
{
    using F = FormatoColuna;
    return {
        { .campo = QStringLiteral("DATA_HORA"), .titulo = QStringLiteral("Data/Hora"), .largura = 150 },
        { .campo = QStringLiteral("ID_DIARIO"),
            .titulo = QStringLiteral("Registro"),
            .formato = F::Numero,
            .largura = 80 },
        { .campo = QStringLiteral("TIPO"), .titulo = QStringLiteral("Tipo"), .largura = 110 },
        { .campo = QStringLiteral("ORIGEM"),
            .titulo = QStringLiteral("Roteirizador/Serviço"),
            .largura = 130 },
        { .campo = QStringLiteral("ENSAIO"), .titulo = QStringLiteral("Simulação"), .largura = 70 },
        { .campo = QStringLiteral("DESFECHO"), .titulo = QStringLiteral("Resultado"), .largura = 120 },
        { .campo = QStringLiteral("DETALHE"),
            .titulo = QStringLiteral("Detalhe"),
            .largura = 300,
            .estica = true },
        { .campo = QStringLiteral("ID_RETORNO_ROTEIRIZADOR"),
            .titulo = QStringLiteral("Importação"),
            .formato = F::Numero,
            .largura = 90 },
        { .campo = QStringLiteral("USUARIO"), .titulo = QStringLiteral("Usuário"), .largura = 100 },
    };
}

} // namespace rot::diario
