#include "export/ExportacaoPedidos.h"

#include "common/Interacao.h"
#include "common/db/Database.h"
#include "console/ListasChaves.h"
#include "console/RegistroIntegracao.h"
#include "export/ArquivoRemessa.h"
#include "export/ColetaRegistros.h"
#include "export/InteracaoAdiada.h"
#include "export/RemessaArquivos.h"

#include <optional>

namespace rot {

namespace {

const QString kSemPasta = QStringLiteral("É necessário configurar o \"Caminho Arquivo Exportação\" nos Parâmetros "
                                         "Venda aba \"Roteirização\". Por favor verifique.");
const QString kSemPedido = QStringLiteral("É necessário selecionar ao menos um pedido. Por favor verifique.");

QList<ArquivoGerado> arquivosDo(const LoteRemessa& lote)
{
    QList<ArquivoGerado> arquivos;
    for (const LoteRemessa::Arquivo& a : lote.arquivos())
        arquivos.append({ a.caminho, a.bytes });
    return arquivos;
}

// The remessa files of the first family (customers, products, orders) or of the Roadnet
// family (customers, orders with their items).
ResultadoExportacao exportaRemessa(Database& db, Interacao& ui, const ParametrosExportacao& p,
                                   const LinhasGrade& marcadas, bool roadnet)
{
    if (p.pasta.trimmed().isEmpty())
        ui.recusa(kSemPasta);
    const QList<PedidoIntegrado> registros = roadnet ? pedidosIntegrados(coletaPedidosRoadnet(marcadas))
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
        // The writer said what failed; the user also learns that nothing of the run stays.
        ui.avisa(QString::fromUtf8(kNadaRegistrado));
        return { DesfechoExportacao::Falhou, {}, {}, 0, {} };
    }
    if (p.previa)
        return { DesfechoExportacao::Previa, arquivosDo(lote), etapas.last().arquivo, int(registros.size()),
                 adiada.adiadas() };

    lote.publica(db);
    adiada.libera();
    const QString arquivoPedidos = lote.nomeFinal(etapas.last().arquivo);
    RegistraPedidosIntegrados(db, registros, arquivoPedidos, p.aoRegistrar, &ui);
    return { DesfechoExportacao::Gerada, arquivosDo(lote), arquivoPedidos, int(registros.size()), {} };
}

} // namespace

ResultadoExportacao exportaPedidos(Database& db, Interacao& ui, const ParametrosExportacao& p, const LinhasGrade& marcadas)
{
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
    ui.informa(QStringLiteral("Operação ainda não disponível nesta versão."));
    return { DesfechoExportacao::NadaMarcado, {}, {}, 0, {} };
}

} // namespace rot
