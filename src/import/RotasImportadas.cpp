#include "import/RotasImportadas.h"

#include "common/Error.h"
#include "common/Interacao.h"
#include "common/PublicacaoArquivo.h"
#include "console/ListasPedidos.h"

#include <QDir>
#include <QSet>

namespace rot::retorno
{

namespace
{

// The day of the import counts: the end of the period is the start of the next day.
const QString sqlRetornos = QStringLiteral(
    "SELECT r.codigo_empresa, r.id_retorno_roteirizador, r.data_importacao,"
    "       CASE r.situacao WHEN 'P' THEN 'Pendente' WHEN 'F' THEN 'Finalizado' END AS situacaodesc,"
    "       r.situacao, r.arquivo, r.nome_arquivo, r.inconsistencias"
    "  FROM norax_ven.retorno_roteirizador r"
    " WHERE r.codigo_empresa = :codigo_empresa"
    "   AND r.data_importacao >= CAST(:data_inicial AS date)"
    "   AND r.data_importacao < CAST(:data_final AS date) + 1"
    " ORDER BY r.id_retorno_roteirizador");

const QString sqlRomaneios
    = QStringLiteral("SELECT p.sequencial_romaneio, r.data_saida, r.hora_saida, r.id_integracao_ravex,"
                     "       e.numero_placa, pr.descricao AS proprietario, m.descricao AS modelo"
                     "  FROM norax_ven.retorno_roteirizador_pedido rp"
                     "  JOIN norax_ven.pedido p ON p.sequencial_pedido = rp.sequencial_pedido"
                     "  JOIN norax_ven.romaneio r ON r.sequencial_romaneio = p.sequencial_romaneio"
                     "  LEFT JOIN norax_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo"
                     "  LEFT JOIN norax_fro.proprietario pr ON pr.codigo_proprietario = e.codigo_proprietario"
                     "  LEFT JOIN norax_fro.modelo m ON m.codigo_modelo = e.codigo_modelo"
                     " WHERE rp.id_retorno_roteirizador = :id_retorno_roteirizador"
                     " GROUP BY p.sequencial_romaneio, r.data_saida, r.hora_saida, r.id_integracao_ravex,"
                     "          e.numero_placa, pr.descricao, m.descricao"
                     " ORDER BY p.sequencial_romaneio");

const QString sqlPedidos = QStringLiteral(
    "SELECT p.sequencial_pedido, p.data_emissao, p.valor, p.ordem_carregamento, p.sequencial_romaneio,"
    "       p.id_integracao_ravex, c.razao_social"
    "  FROM norax_ven.retorno_roteirizador_pedido rp"
    "  JOIN norax_ven.pedido p ON p.sequencial_pedido = rp.sequencial_pedido"
    "  LEFT JOIN norax_fin.cliente c ON c.codigo_cliente = p.codigo_cliente"
    " WHERE rp.id_retorno_roteirizador = :id_retorno_roteirizador"
    " ORDER BY p.sequencial_pedido");

// Every romaneio an undo of the run can touch: those its orders are in now and those
// created by it. The preview keeps of these what the ERP's undo really removes.
const QString sqlRomaneiosDaRodada = QStringLiteral(
    "WITH alvo AS ("
    "  SELECT p.sequencial_romaneio"
    "    FROM norax_ven.retorno_roteirizador_pedido rp"
    "    JOIN norax_ven.pedido p ON p.sequencial_pedido = rp.sequencial_pedido"
    "   WHERE rp.id_retorno_roteirizador = :id AND p.sequencial_romaneio IS NOT NULL"
    "  UNION"
    "  SELECT sequencial_romaneio FROM norax_ven.romaneio WHERE id_retorno_roteirizador = :id)"
    "SELECT r.sequencial_romaneio, e.numero_placa, m.descricao AS modelo, pr.descricao AS proprietario,"
    "       r.expedido = 1 AS expedido,"
    "       (SELECT count(*) FROM norax_ven.pedido p WHERE p.sequencial_romaneio = r.sequencial_romaneio) AS "
    "pedidos,"
    "       (SELECT count(*) FROM norax_nfe.nota_fiscal nf"
    "         WHERE nf.sequencial_romaneio = r.sequencial_romaneio AND nf.situacao = 'A')"
    "     + (SELECT count(*) FROM norax_nfe.conhecimento c"
    "         WHERE c.sequencial_romaneio = r.sequencial_romaneio AND c.situacao = 'A') AS documentos"
    "  FROM norax_ven.romaneio r"
    "  JOIN alvo USING (sequencial_romaneio)"
    "  LEFT JOIN norax_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo"
    "  LEFT JOIN norax_fro.proprietario pr ON pr.codigo_proprietario = e.codigo_proprietario"
    "  LEFT JOIN norax_fro.modelo m ON m.codigo_modelo = e.codigo_modelo"
    " ORDER BY r.sequencial_romaneio");

QString listaSql(const QList<qlonglong>& numeros)
{
    QStringList t;
    for (qlonglong n : numeros)
        t << QString::number(n);
    return QLatin1Char('{') + t.join(QLatin1Char(',')) + QLatin1Char('}');
}

bool existeRetorno(Database& db, qlonglong idRetorno)
{
    return !db.scalar(QStringLiteral(
                          "SELECT 1 FROM norax_ven.retorno_roteirizador WHERE id_retorno_roteirizador = :id"),
                  { { "id", idRetorno } })
                .isNull();
}

// The ERP's undo: pkg_romaneio.desfazer_roteirizados(p_id_retorno_roteirizador).
void executaDesfazerRoteirizados(Database& db, qlonglong idRetorno)
{
    db.exec(QStringLiteral("SELECT norax_ven.pkg_romaneio_desfazer_roteirizados("
                           "p_id_retorno_roteirizador => CAST(:id AS numeric))"),
        { { "id", idRetorno } });
}

} // namespace

Result abreRetornos(Database& db, const FiltroRetornos& filtro)
{
    return db.exec(sqlRetornos,
        { { "codigo_empresa", filtro.empresa }, { "data_inicial", filtro.dataInicial },
            { "data_final", filtro.dataFinal } });
}

Result abreRomaneiosRetorno(Database& db, qlonglong idRetorno)
{
    return db.exec(sqlRomaneios, { { "id_retorno_roteirizador", idRetorno } });
}

Result abrePedidosRetorno(Database& db, qlonglong idRetorno)
{
    return db.exec(sqlPedidos, { { "id_retorno_roteirizador", idRetorno } });
}

int layoutDaEmpresa(Database& db, qlonglong empresa)
{
    return layoutExportacao(abreParametros(db, empresa));
}

std::optional<ArquivoRetorno> leArquivoRetorno(Database& db, qlonglong idRetorno)
{
    const Result r = db.exec(QStringLiteral("SELECT nome_arquivo, arquivo FROM norax_ven.retorno_roteirizador"
                                            " WHERE id_retorno_roteirizador = :id"),
        { { "id", idRetorno } });
    if (r.rowCount() == 0 || r.value(0, QStringLiteral("arquivo")).isNull())
        return std::nullopt;
    ArquivoRetorno a { r.value(0, QStringLiteral("nome_arquivo")).toString(),
        r.value(0, QStringLiteral("arquivo")).toByteArray() };
    if (a.bytes.isEmpty())
        return std::nullopt;
    return a;
}

QString nomeSeguroArquivo(const QString& nomeArquivo, qlonglong idRetorno)
{
    QString nome = nomeArquivo;
    const qsizetype barra = qMax(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\')));
    nome = nome.mid(barra + 1);
    nome.remove(QChar(u'\0'));
    nome = nome.trimmed();
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return QStringLiteral("retorno_%1").arg(idRetorno);
    return nome;
}

QString gravaArquivoTemporario(const ArquivoRetorno& arquivo, qlonglong idRetorno)
{
    const QString caminho
        = QDir(pastaTemporariaPrivada()).filePath(nomeSeguroArquivo(arquivo.nome, idRetorno));
    publicaPrivado(caminho, arquivo.bytes);
    return caminho;
}

QString perguntaDesfazer()
{
    return QStringLiteral("Deseja desfazer a rota importada pelo sistema?");
}
QString mensagemRavexNaoPermitido()
{
    return QStringLiteral("Processo desfazer rota Ravex não permitido.");
}
QString mensagemNaoDesfeita()
{
    return QStringLiteral("A rota não pode ser desfeita, verifique o motivo no campo inconsistências.");
}
QString mensagemDesfeita()
{
    return QStringLiteral("Processo desfazer rota concluído.");
}

ResultadoChamadaDesfazer chamaDesfazer(Database& db, qlonglong idRetorno)
{
    ResultadoChamadaDesfazer r;
    try {
        Transaction t(db);
        executaDesfazerRoteirizados(db, idRetorno);
        t.commit();
    } catch (const Error& e) {
        r.falhaChamada = e.message();
    }
    // Whether the run is still there decides, whatever the list shows: the period boxes
    // may have changed since the list was opened.
    r.existeAinda = existeRetorno(db, idRetorno);
    return r;
}

QList<qlonglong> PreviaDesfazer::romaneiosRecusados() const
{
    QList<qlonglong> out;
    if (!recusada)
        return out;
    for (const RomaneioPrevia& r : romaneios)
        if (r.expedido || r.documentosEmitidos > 0)
            out << r.romaneio;
    return out;
}

PreviaDesfazer previaDesfazer(Database& db, qlonglong idRetorno)
{
    PreviaDesfazer previa;
    // Rolled back on every path: nothing of the trial stays.
    Savepoint ensaio(db);
    if (!existeRetorno(db, idRetorno))
        return previa;
    previa.existe = true;

    const Result romaneios = db.exec(sqlRomaneiosDaRodada, { { "id", idRetorno } });
    QList<qlonglong> numeros;
    for (int i = 0; i < romaneios.rowCount(); ++i) {
        RomaneioPrevia r;
        r.romaneio = romaneios.value(i, QStringLiteral("sequencial_romaneio")).toLongLong();
        r.placa = romaneios.value(i, QStringLiteral("numero_placa")).toString();
        r.modelo = romaneios.value(i, QStringLiteral("modelo")).toString();
        r.proprietario = romaneios.value(i, QStringLiteral("proprietario")).toString();
        r.pedidos = romaneios.value(i, QStringLiteral("pedidos")).toInt();
        r.expedido = romaneios.value(i, QStringLiteral("expedido")).toBool();
        r.documentosEmitidos = romaneios.value(i, QStringLiteral("documentos")).toInt();
        previa.romaneios << r;
        numeros << r.romaneio;
    }
    const Result pedidos
        = db.exec(QStringLiteral("SELECT p.sequencial_pedido, p.sequencial_romaneio, c.razao_social"
                                 "  FROM norax_ven.pedido p"
                                 "  LEFT JOIN norax_fin.cliente c ON c.codigo_cliente = p.codigo_cliente"
                                 " WHERE p.sequencial_romaneio = ANY (CAST(:romaneios AS bigint[]))"
                                 " ORDER BY p.sequencial_pedido"),
            { { "romaneios", listaSql(numeros) } });
    for (int i = 0; i < pedidos.rowCount(); ++i)
        previa.pedidos << PedidoPrevia { pedidos.value(i, QStringLiteral("sequencial_pedido")).toLongLong(),
            pedidos.value(i, QStringLiteral("sequencial_romaneio")).toLongLong(),
            pedidos.value(i, QStringLiteral("razao_social")).toString() };

    // The ERP's own undo, on trial.
    executaDesfazerRoteirizados(db, idRetorno);
    if (existeRetorno(db, idRetorno)) {
        previa.recusada = true;
        previa.motivo = db.scalar(QStringLiteral("SELECT inconsistencias FROM norax_ven.retorno_roteirizador"
                                                 " WHERE id_retorno_roteirizador = :id"),
                              { { "id", idRetorno } })
                            .toString();
    } else {
        // Keep what the undo really released: romaneios gone, orders out of a romaneio.
        const Result restantes
            = db.exec(QStringLiteral("SELECT sequencial_romaneio FROM norax_ven.romaneio"
                                     " WHERE sequencial_romaneio = ANY (CAST(:romaneios AS bigint[]))"),
                { { "romaneios", listaSql(numeros) } });
        QSet<qlonglong> ficaram;
        for (int i = 0; i < restantes.rowCount(); ++i)
            ficaram.insert(restantes.value(i, 0).toLongLong());
        QList<qlonglong> pedidosAntes;
        for (const PedidoPrevia& p : previa.pedidos)
            pedidosAntes << p.pedido;
        const Result liberados = db.exec(QStringLiteral("SELECT sequencial_pedido FROM norax_ven.pedido"
                                                        " WHERE sequencial_pedido = ANY (CAST(:pedidos AS "
                                                        "bigint[])) AND sequencial_romaneio IS NULL"),
            { { "pedidos", listaSql(pedidosAntes) } });
        QSet<qlonglong> soltos;
        for (int i = 0; i < liberados.rowCount(); ++i)
            soltos.insert(liberados.value(i, 0).toLongLong());
        previa.romaneios.removeIf([&](const RomaneioPrevia& r) { return ficaram.contains(r.romaneio); });
        previa.pedidos.removeIf([&](const PedidoPrevia& p) { return !soltos.contains(p.pedido); });
    }
    ensaio.rollback();
    return previa;
}

QStringList textoPrevia(const PreviaDesfazer& previa)
{
    QStringList linhas;
    if (!previa.existe) {
        linhas << QStringLiteral("A rota importada não existe mais.");
        return linhas;
    }
    if (previa.recusada) {
        linhas << QStringLiteral("O ERP recusará desfazer esta rota:");
        linhas << previa.motivo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList recusados;
        for (qlonglong r : previa.romaneiosRecusados())
            recusados << QString::number(r);
        if (!recusados.isEmpty())
            linhas << QStringLiteral("Romaneios recusados (expedidos ou com documentos emitidos): %1")
                          .arg(recusados.join(QStringLiteral(", ")));
        linhas << QString();
        linhas << QStringLiteral("Romaneios da rota:");
    } else {
        linhas << QStringLiteral("Romaneios que serão desfeitos:");
    }
    if (previa.romaneios.isEmpty())
        linhas << QStringLiteral("  nenhum");
    for (const RomaneioPrevia& r : previa.romaneios) {
        QString l = QStringLiteral("  Romaneio %1: placa %2, modelo %3, proprietário %4, %5 pedido(s)")
                        .arg(r.romaneio)
                        .arg(r.placa.isEmpty() ? QStringLiteral("-") : r.placa)
                        .arg(r.modelo.isEmpty() ? QStringLiteral("-") : r.modelo)
                        .arg(r.proprietario.isEmpty() ? QStringLiteral("-") : r.proprietario)
                        .arg(r.pedidos);
        if (r.expedido)
            l += QStringLiteral(", expedido");
        if (r.documentosEmitidos > 0)
            l += QStringLiteral(", %1 documento(s) emitido(s)").arg(r.documentosEmitidos);
        linhas << l;
    }
    linhas << (previa.recusada ? QStringLiteral("Pedidos desses romaneios:")
                               : QStringLiteral("Pedidos que voltarão para a lista de pendentes:"));
    if (previa.pedidos.isEmpty())
        linhas << QStringLiteral("  nenhum");
    for (const PedidoPrevia& p : previa.pedidos)
        linhas
            << QStringLiteral("  Pedido %1 (romaneio %2): %3").arg(p.pedido).arg(p.romaneio).arg(p.cliente);
    return linhas;
}

DesfechoDesfazer desfazRetorno(
    Database& db, Interacao& ui, qlonglong idRetorno, int layout, const PassosDesfazer& passos)
{
    // A Ravex run is refused after the question; there is nothing to preview for it.
    if (layout != kLayoutRavex && passos.mostraPrevia)
        passos.mostraPrevia(previaDesfazer(db, idRetorno));
    if (!ui.confirma(perguntaDesfazer()))
        return DesfechoDesfazer::Cancelado;
    if (layout == kLayoutRavex) {
        ui.informa(mensagemRavexNaoPermitido());
        return DesfechoDesfazer::RavexNaoPermitido;
    }
    const ResultadoChamadaDesfazer chamada = chamaDesfazer(db, idRetorno);
    if (!chamada.falhaChamada.isEmpty() && passos.falhaChamada)
        passos.falhaChamada(chamada.falhaChamada);
    if (passos.reabreLista)
        passos.reabreLista();
    if (chamada.existeAinda) {
        ui.informa(mensagemNaoDesfeita());
        return DesfechoDesfazer::NaoDesfeito;
    }
    ui.informa(mensagemDesfeita());
    return DesfechoDesfazer::Desfeito;
}

} // namespace rot::retorno
