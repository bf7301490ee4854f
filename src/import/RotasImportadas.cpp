#include "import/RotasImportadas.h"

#include "common/Error.h"
#include "common/FormatoRegional.h"
#include "common/Interacao.h"
#include "common/PublicacaoArquivo.h"
#include "console/ListasPedidos.h"
#include "import/DiarioRetorno.h"
#include "import/TabelaPreviaDesfazer.h"

#include <QDir>
#include <QHash>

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

bool existeRetorno(Database& db, qlonglong idRetorno)
{
    return !db.scalar(QStringLiteral(
                          "SELECT 1 FROM norax_ven.retorno_roteirizador WHERE id_retorno_roteirizador = :id"),
                  { { "id", idRetorno } })
                .isNull();
}

// The run's orders (those it linked and those in its romaneios now) locked in key order,
// in a statement of their own, as an import locks the orders of its answer: an undo and
// an import over the same orders wait for each other, never crosswise, whatever order the
// ERP's procedure then locks them in.
void travaPedidosDaRodada(Database& db, qlonglong idRetorno)
{
    db.exec(QStringLiteral("SELECT p.sequencial_pedido FROM norax_ven.pedido p"
                           " WHERE p.sequencial_pedido IN (SELECT rp.sequencial_pedido"
                           "                                 FROM norax_ven.retorno_roteirizador_pedido rp"
                           "                                WHERE rp.id_retorno_roteirizador = :id)"
                           "    OR p.sequencial_romaneio IN (SELECT r.sequencial_romaneio"
                           "                                   FROM norax_ven.romaneio r"
                           "                                  WHERE r.id_retorno_roteirizador = :id)"
                           " ORDER BY p.sequencial_pedido FOR UPDATE OF p"),
        { { "id", idRetorno } });
}

// The ERP's undo: pkg_romaneio.desfazer_roteirizados(p_id_retorno_roteirizador), for the
// company the user works in.
void executaDesfazerRoteirizados(Database& db, qlonglong idRetorno, qlonglong empresa)
{
    db.exec(QStringLiteral("SELECT norax_ven.pkg_romaneio_desfazer_roteirizados("
                           "p_id_retorno_roteirizador => CAST(:id AS numeric),"
                           " p_codigo_empresa => CAST(:empresa AS numeric))"),
        { { "id", idRetorno }, { "empresa", empresa } });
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

ResultadoChamadaDesfazer chamaDesfazer(Database& db, qlonglong idRetorno, qlonglong empresa)
{
    ResultadoChamadaDesfazer r;
    try {
        // Undone by the server for another session's sake (a deadlock, a serialization
        // failure), it runs once more; a second time the user reads why, in Portuguese.
        retryOnConflict(
            db,
            [&] {
                Transaction t(db);
                travaPedidosDaRodada(db, idRetorno);
                executaDesfazerRoteirizados(db, idRetorno, empresa);
                t.commit();
            },
            &r.tentativas);
    } catch (const Error& e) {
        r.falhaChamada = e.message();
    }
    // Whether the run is still there decides, whatever the list shows: the period boxes
    // may have changed since the list was opened.
    r.existeAinda = existeRetorno(db, idRetorno);
    return r;
}

QList<qlonglong> PreviaDesfazer::chaves(const QString& tipo) const
{
    QList<qlonglong> out;
    for (const EfeitoDesfazer& e : efeitos)
        if (e.tipo == tipo)
            out << e.chave;
    return out;
}

PreviaDesfazer previaDesfazer(Database& db, qlonglong idRetorno, qlonglong empresa)
{
    PreviaDesfazer previa;
    try {
        // Rolled back on every path: the trial writes nothing, and its locks go with it.
        Savepoint ensaio(db);
        const Result r = db.exec(QStringLiteral("SELECT tipo, romaneio, chave, detalhe, valor"
                                                "  FROM norax_ven.pkg_romaneio_desfazer_roteirizados_efeitos("
                                                "CAST(:id AS numeric), CAST(:empresa AS numeric), true)"),
            { { "id", idRetorno }, { "empresa", empresa } });
        ensaio.rollback();
        for (int i = 0; i < r.rowCount(); ++i) {
            EfeitoDesfazer e { r.value(i, QStringLiteral("tipo")).toString(),
                r.value(i, QStringLiteral("romaneio")).toLongLong(),
                r.value(i, QStringLiteral("chave")).toLongLong(),
                r.value(i, QStringLiteral("detalhe")).toString(), r.value(i, QStringLiteral("valor")) };
            if (e.tipo == QLatin1String("RECUSA"))
                previa.motivos << e.detalhe;
            else
                previa.efeitos << e;
        }
        previa.existe = r.rowCount() > 0;
        previa.recusada = !previa.motivos.isEmpty();
    } catch (const Error& e) {
        previa = PreviaDesfazer {};
        previa.falha = e.message();
    }
    return previa;
}

QStringList textoPrevia(const PreviaDesfazer& previa)
{
    QStringList linhas;
    if (!previa.falha.isEmpty()) {
        linhas << QStringLiteral("Não foi possível calcular o que será desfeito:");
        linhas << QStringLiteral("  ") + previa.falha;
        linhas << QStringLiteral(
            "Se confirmar, o ERP tenta desfazer a rota assim mesmo; uma recusa fica no campo "
            "inconsistências.");
        return linhas;
    }
    if (!previa.existe) {
        linhas << QStringLiteral("A rota importada não existe mais.");
        return linhas;
    }
    if (previa.recusada) {
        linhas << QStringLiteral("O ERP recusará desfazer esta rota:");
        for (const QString& m : previa.motivos)
            linhas << QStringLiteral("  ") + m;
        return linhas;
    }
    QList<EfeitoDesfazer> romaneios, pedidos, despesas, itens, documentos;
    QHash<qlonglong, QStringList> colunas;
    for (const EfeitoDesfazer& e : previa.efeitos) {
        if (e.tipo == QLatin1String("ROMANEIO"))
            romaneios << e;
        else if (e.tipo == QLatin1String("PEDIDO"))
            pedidos << e;
        else if (e.tipo == QLatin1String("COLUNA"))
            colunas[e.chave] << nomeColuna(e.detalhe);
        else if (e.tipo == QLatin1String("DESPESA"))
            despesas << e;
        else if (e.tipo == QLatin1String("ITEM_DESPESA"))
            itens << e;
        else if (e.tipo == QLatin1String("NOTA_FISCAL") || e.tipo == QLatin1String("CONHECIMENTO"))
            documentos << e;
    }
    linhas << QStringLiteral("Romaneios que serão excluídos:");
    if (romaneios.isEmpty())
        linhas << QStringLiteral("  nenhum");
    for (const EfeitoDesfazer& r : romaneios)
        linhas << QStringLiteral("  Romaneio %1, placa %2")
                      .arg(r.romaneio)
                      .arg(r.detalhe.isEmpty() ? QStringLiteral("-") : r.detalhe);
    linhas << QStringLiteral("Pedidos retirados dos romaneios:");
    if (pedidos.isEmpty())
        linhas << QStringLiteral("  nenhum");
    for (const EfeitoDesfazer& p : pedidos) {
        QString l = QStringLiteral("  Pedido %1 (romaneio %2): %3")
                        .arg(p.chave)
                        .arg(p.romaneio)
                        .arg(destinoPedido(p.detalhe));
        if (colunas.contains(p.chave))
            l += QStringLiteral("; limpa %1").arg(colunas.value(p.chave).join(QStringLiteral(", ")));
        linhas << l;
    }
    if (!despesas.isEmpty()) {
        linhas << QStringLiteral("Despesas de viagem excluídas:");
        for (const EfeitoDesfazer& d : despesas) {
            linhas << QStringLiteral("  Lançamento %1 (romaneio %2)").arg(d.chave).arg(d.romaneio);
            for (const EfeitoDesfazer& i : itens)
                if (i.romaneio == d.romaneio)
                    linhas << QStringLiteral("    Item %1: %2, valor %3")
                                  .arg(i.chave)
                                  .arg(i.detalhe, FormataDecimal(i.valor, 1, 2, true, LocaleRegional()));
        }
    }
    if (!documentos.isEmpty()) {
        linhas << QStringLiteral("Documentos desvinculados do romaneio:");
        for (const EfeitoDesfazer& d : documentos)
            linhas << QStringLiteral("  %1 %2 (romaneio %3)")
                          .arg(d.tipo == QLatin1String("NOTA_FISCAL")
                                  ? QStringLiteral("Nota fiscal")
                                  : QStringLiteral("Conhecimento de transporte"),
                              d.detalhe)
                          .arg(d.romaneio);
    }
    return linhas;
}

DesfechoDesfazer desfazRetorno(Database& db, Interacao& ui, qlonglong idRetorno, qlonglong empresa,
    int layout, const PassosDesfazer& passos)
{
    // A Ravex run is refused after the question; there is nothing to preview for it.
    if (layout != kLayoutRavex && passos.mostraPrevia)
        passos.mostraPrevia(previaDesfazer(db, idRetorno, empresa));
    if (!ui.confirma(perguntaDesfazer()))
        return DesfechoDesfazer::Cancelado;
    diario::Entrada entrada = entradaDesfazer(db, empresa, idRetorno);
    if (layout == kLayoutRavex) {
        entrada.desfecho = diario::Desfecho::Recusado;
        entrada.mensagem = mensagemRavexNaoPermitido();
        diario::registra(db, entrada);
        ui.informa(mensagemRavexNaoPermitido());
        return DesfechoDesfazer::RavexNaoPermitido;
    }
    const ResultadoChamadaDesfazer chamada = chamaDesfazer(db, idRetorno, empresa);
    entrada.desfecho = !chamada.existeAinda ? diario::Desfecho::Concluido
        : chamada.falhaChamada.isEmpty()    ? diario::Desfecho::Recusado
                                            : diario::Desfecho::Falhou;
    entrada.mensagem = chamada.existeAinda
        ? (chamada.falhaChamada.isEmpty() ? mensagemNaoDesfeita() : chamada.falhaChamada)
        : mensagemDesfeita();
    diario::registra(db, entrada);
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
