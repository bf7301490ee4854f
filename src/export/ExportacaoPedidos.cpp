#include "export/ExportacaoPedidos.h"

#include "common/db/Database.h"
#include "common/Error.h"
#include "common/Interacao.h"
#include "common/PainelProgresso.h"
#include "console/ContextoOperacao.h"
#include "console/ListasChaves.h"
#include "console/PedidosDoEnvio.h"
#include "console/RegistroIntegracao.h"
#include "export/ArquivoRemessa.h"
#include "export/ArquivoRoteirizador.h"
#include "export/ArquivosDaExecucao.h"
#include "export/ColetaRegistros.h"
#include "export/DiarioExportacao.h"
#include "export/EnvioVisilog.h"
#include "export/InteracaoAdiada.h"
#include "export/RemessaArquivos.h"

#include <optional>
#include <QSet>

namespace rot
{

namespace
{

const QString kSemPasta
    = QStringLiteral("É necessário configurar o \"Caminho Arquivo Exportação\" nos Parâmetros "
                     "Venda aba \"Roteirização\". Por favor verifique.");
const QString kSemPedido = QStringLiteral("É necessário selecionar ao menos um pedido. Por favor verifique.");

QList<ArquivoGerado> arquivosDo(const LoteRemessa& lote)
{
    QList<ArquivoGerado> arquivos;
    for (const LoteRemessa::Arquivo& a : lote.arquivos())
        arquivos.append({ a.caminho, a.bytes });
    return arquivos;
}

// The ticked orders the order file holds, in the grid's order: the writer's query leaves
// out an order of another company or one without an unlabelled item, and such an order
// is not sent.
QList<PedidoIntegrado> pedidosNoArquivo(
    const QList<PedidoIntegrado>& marcados, const QList<qlonglong>& noArquivo)
{
    const QSet<qlonglong> escritos(noArquivo.cbegin(), noArquivo.cend());
    QList<PedidoIntegrado> out;
    for (const PedidoIntegrado& p : marcados)
        if (escritos.contains(p.sequencialPedido.trimmed().toLongLong()))
            out.append(p);
    return out;
}

// The remessa files of the first family (customers, products, orders) or of the Roadnet
// family (customers, orders with their items).
ResultadoExportacao exportaRemessa(
    Database& db, Interacao& ui, const ParametrosExportacao& p, const LinhasGrade& marcadas, bool roadnet)
{
    if (p.pasta.trimmed().isEmpty())
        ui.recusa(kSemPasta);
    const QList<PedidoIntegrado> marcados = roadnet ? pedidosIntegrados(coletaPedidosRoadnet(marcadas))
                                                    : pedidosIntegrados(coletaRoteirizador(marcadas).pedidos);

    // A preview leaves the connection as it found it, key list included.
    std::optional<Transaction> previa;
    if (p.previa)
        previa.emplace(db);
    if (GravaPedidosSelecionados(db, marcadas) < 1)
        ui.recusa(kSemPedido);

    LoteRemessa lote;
    const DestinoRemessa destino(p.pasta, lote);
    InteracaoAdiada adiada(ui);
    const QVariant empresa = p.empresa;
    QList<ResultadoRemessa> etapas;
    const auto etapa = [&](const std::function<ResultadoRemessa()>& escritor) {
        if (!etapas.isEmpty() && !etapas.last().sucesso)
            return;
        etapas.append(escritor());
    };
    if (roadnet) {
        etapa([&] { return GeraRemessaClienteRoadnet(db, adiada, destino, empresa); });
        etapa([&] { return GeraRemessaPedidoRoadnet(db, adiada, destino, empresa); });
    } else {
        etapa([&] { return GeraRemessaCliente(db, adiada, destino, empresa); });
        etapa([&] { return GeraRemessaProduto(db, adiada, destino, empresa, false); });
        etapa([&] { return GeraRemessaPedido(db, adiada, destino, empresa); });
    }
    ui.progressoTermina();
    if (!etapas.last().sucesso) {
        // The writer said what failed; the user also learns that nothing of the run stays
        // (its files were only held, never published).
        ui.avisa(QStringLiteral("Nenhum arquivo foi gravado e nenhum pedido foi registrado como enviado."));
        return { DesfechoExportacao::Falhou, {}, {}, 0, {} };
    }
    const QList<PedidoIntegrado> registros = pedidosNoArquivo(marcados, etapas.last().pedidos);
    if (p.previa)
        return { DesfechoExportacao::Previa, arquivosDo(lote), etapas.last().arquivo, int(registros.size()),
            adiada.adiadas() };

    Transaction transacao(db);
    ArquivosDaExecucao publicados;
    QString arquivoPedidos;
    try {
        travaPedidosDoEnvio(db, registros, marcadas, p.origem == OrigemExportacao::Pendentes);
        lote.publica(db);
        for (const LoteRemessa::Arquivo& a : lote.arquivos())
            publicados.registra(a.caminho);
        arquivoPedidos = lote.nomeFinal(etapas.last().arquivo);
        RegistraPedidosIntegrados(db, registros, arquivoPedidos, &ui);
        transacao.commit();
    } catch (const Error&) {
        desfazExecucao(ui, transacao, publicados);
        throw;
    }
    publicados.confirma();
    adiada.libera();
    return { DesfechoExportacao::Gerada, arquivosDo(lote), arquivoPedidos, int(registros.size()), {} };
}

// The generic planner's per-run text files: customers (the new ones of the ticked rows),
// then orders; with nothing ticked, nothing is written and nothing said. The order file
// is made of the order records, so the orders it holds are the records recorded.
ResultadoExportacao exportaRoteirizador(
    Database& db, Interacao& ui, const ParametrosExportacao& p, const LinhasGrade& marcadas)
{
    const RegistrosRoteirizador registros = coletaRoteirizador(marcadas);
    if (registros.pedidos.empty())
        return { DesfechoExportacao::NadaMarcado, {}, {}, 0, {} };
    const DestinoExportacao destino { p.pasta };
    ResultadoExportacao r { DesfechoExportacao::Gerada, {}, {}, 0, {} };
    Transaction transacao(db);
    ArquivosDaExecucao publicados;
    try {
        travaPedidosDoEnvio(
            db, pedidosIntegrados(registros.pedidos), marcadas, p.origem == OrigemExportacao::Pendentes);
        if (!registros.clientes.empty()) {
            const ArquivoRoteirizador clientes = GeraArquivoRoteirizador(db, ui, destino, registros.clientes);
            publicados.registra(clientes.caminho);
            r.arquivos.append({ clientes.caminho, {} });
        }
        const ArquivoRoteirizador pedidos = GeraArquivoRoteirizador(db, ui, destino, registros.pedidos);
        publicados.registra(pedidos.caminho);
        r.arquivos.append({ pedidos.caminho, {} });
        r.arquivoPedidos = pedidos.nome;
        r.pedidos = int(registros.pedidos.size());
        RegistraPedidosIntegrados(db, pedidosIntegrados(registros.pedidos), pedidos.nome, &ui);
        transacao.commit();
    } catch (const Error&) {
        desfazExecucao(ui, transacao, publicados);
        throw;
    }
    publicados.confirma();
    ui.informa(QStringLiteral("Arquivo gerado com sucesso!"));
    return r;
}

// Visilog's workbooks, customers first; the customers it must learn of are recorded too,
// in the same unit.
ResultadoExportacao exportaVisilog(
    Database& db, Interacao& ui, const ParametrosExportacao& p, const LinhasGrade& marcadas)
{
    const DestinoExportacao destino { p.pasta };
    const ResultadoVisilog v = p.origem == OrigemExportacao::Pendentes
        ? GeraVisilogPendentes(db, ui, destino, marcadas)
        : GeraVisilogEnviados(db, ui, destino, marcadas);
    if (v.pedidos == 0)
        return { DesfechoExportacao::NadaMarcado, {}, {}, 0, {} };
    if (!v.planilhaPedidos.gerado)
        return { DesfechoExportacao::Falhou, {}, {}, 0, {} };
    ResultadoExportacao r { DesfechoExportacao::Gerada, {}, {}, 0, {} };
    if (v.planilhaClientes.gerado)
        r.arquivos.append({ v.planilhaClientes.caminho, {} });
    r.arquivos.append({ v.planilhaPedidos.caminho, {} });
    r.arquivoPedidos = v.planilhaPedidos.nome;
    r.pedidos = v.pedidos;
    return r;
}

ResultadoExportacao executaExportacao(
    Database& db, Interacao& ui, const ParametrosExportacao& p, const LinhasGrade& marcadas)
{
    const PainelProgresso painel(ui);
    // Rows of another company never reach this company's planner or records.
    ContextoOperacao contexto;
    contexto.empresa = p.empresa;
    contexto.linhas = marcadas;
    garanteLinhasDaEmpresa(contexto, ui);
    const bool pendentes = p.origem == OrigemExportacao::Pendentes;
    if (!p.previa && !ui.confirma(QString::fromUtf8(pendentes ? kConfirmaPendentes : kConfirmaEnviados)))
        return { DesfechoExportacao::Recusada, {}, {}, 0, {} };

    switch (pendentes ? p.layout.exportacaoPendentes() : p.layout.exportacaoEnviados()) {
    case ExportacaoPedidos::RemessaPadrao:
        return exportaRemessa(db, ui, p, marcadas, false);
    case ExportacaoPedidos::RemessaRoadnet:
        return exportaRemessa(db, ui, p, marcadas, true);
    case ExportacaoPedidos::ArquivosRoteirizador:
    case ExportacaoPedidos::PlanilhasVisilog:
        break;
    }
    if (p.previa) {
        // Per-run files are named by the moment they are written: the preview shows the
        // orders a run would send and their warnings, and no file.
        QSet<qlonglong> pedidos;
        for (int i = 0; i < marcadas.quantidade; ++i)
            pedidos.insert(marcadas.valor(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong());
        if (pedidos.isEmpty())
            return { DesfechoExportacao::NadaMarcado, {}, {}, 0, {} };
        ResultadoExportacao r { DesfechoExportacao::Previa, {}, {}, int(pedidos.size()), {} };
        r.arquivosPorExecucao = true;
        return r;
    }
    if (pendentes ? p.layout.exportacaoPendentes() == ExportacaoPedidos::ArquivosRoteirizador
                  : p.layout.exportacaoEnviados() == ExportacaoPedidos::ArquivosRoteirizador)
        return exportaRoteirizador(db, ui, p, marcadas);
    return exportaVisilog(db, ui, p, marcadas);
}

} // namespace

ResultadoExportacao exportaPedidos(
    Database& db, Interacao& ui, const ParametrosExportacao& p, const LinhasGrade& marcadas)
{
    ResultadoExportacao r;
    try {
        r = executaExportacao(db, ui, p, marcadas);
    } catch (const Abort&) {
        registraExportacao(db, p, marcadas, nullptr, diario::Desfecho::Recusado, {});
        throw;
    } catch (const Error& e) {
        registraExportacao(db, p, marcadas, nullptr, diario::Desfecho::Falhou, e.message());
        throw;
    }
    switch (r.desfecho) {
    case DesfechoExportacao::Recusada:
    case DesfechoExportacao::NadaMarcado:
        break; // nothing was run
    case DesfechoExportacao::Falhou:
        registraExportacao(db, p, marcadas, &r, diario::Desfecho::Falhou, {});
        break;
    case DesfechoExportacao::Gerada:
        registraExportacao(db, p, marcadas, &r, diario::Desfecho::Concluido, {});
        break;
    case DesfechoExportacao::Previa:
        registraExportacao(db, p, marcadas, &r, diario::Desfecho::Concluido, resumoPrevia(r));
        break;
    }
    return r;
}

QString resumoPrevia(const ResultadoExportacao& r)
{
    if (r.arquivosPorExecucao)
        return QStringLiteral("%1 pedido(s) seriam enviados; os arquivos por execução deste roteirizador só "
                              "existem quando são gerados. Nada foi gravado.")
            .arg(r.pedidos);
    return QStringLiteral("%1 pedido(s) seriam enviados em %2 arquivo(s); nada foi gravado.")
        .arg(r.pedidos)
        .arg(r.arquivos.size());
}

} // namespace rot
