// The Ravex master data: customer types (reference groups), customers (reference points),
// products, vehicle types and vehicles, the lookup of a vehicle's owner as a carrier, and
// the vehicle load that sends one vehicle with what it refers to.
#include "common/db/Database.h"
#include "common/FormatoRegional.h"
#include "common/TextoValor.h"
#include "monitoring/ChamadaRavex.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/TextosMonitoramento.h"

namespace rot::monitoring
{

using namespace detalhe;

// Values bound for Ravex pass through here or through textoPonto, which differ in the helper they
// use, campoRegional or numeroPonto. enviarVeiculoRavex mixes the two within one body.
QString MonitoramentoViagens::textoCampo(const QVariant& valor) const
{
    return campoRegional(valor);
}

QString MonitoramentoViagens::textoPonto(const QVariant& valor) const
{
    return numeroPonto(valor);
}

// Accepts exactly "X": a lowercase "x" or an empty string goes to regraFalha with the parameter
// hint. The false is for the case where that call returns.
bool MonitoramentoViagens::somenteRavex(const QString& AIntegracao)
{
    if (AIntegracao == u"X")
        return true;
    regraFalha(QStringLiteral("Parametrização"), QStringLiteral("Integração não é Ravex"),
        QStringLiteral(
            "Atenção, pedidos e veículos são enviados somente ao monitoramento Ravex. Verifique nos "
            "Parâmetros Comerciais, aba Sistema Monitoramento"));
    return false;
}

// Posts the type's description and stores the id found under "data" in the answer. True is the
// only value returned, so a failure has to reach the caller another way, such as an exception
// leaving chamada.
bool MonitoramentoViagens::enviarGrupoReferencia(qlonglong AIdAPI, const QString& ARecurso)
{
    // The key comes from vSequencialTipoCliente but the description from qValidaClienteRavex_.
    // Both have to be set for the same type before the call, or the new id lands on another type's
    // record.
    const qlonglong tipo = qlonglong(vSequencialTipoCliente);
    Chamada c = chamadaRavex(ARecurso, QStringLiteral("Enviando Tipo de Cliente..."),
        QStringLiteral("Envio de Grupo de Referência Pendente"),
        QStringLiteral("Atenção! Falha no Envio do Grupo de Referência - "));
    c.corpo = JsonOrdenado::objeto({ { "nome",
        textoCampo(qValidaClienteRavex_ ? qValidaClienteRavex_->descricaoTipoCliente : QVariant()) } });
    c.legendaSucesso = QStringLiteral("Confirmação de Envio do Grupo de Referência Concluído");
    c.textoSucesso = QStringLiteral("Tipo de Cliente enviado com sucesso...");
    // The log's key is the id the answer brings (set before chamada() writes the entry).
    c.aoSucesso = [&](const RespostaApi& r) {
        c.chave = r.valor(QStringLiteral("data"));
        gravaIdTipoCliente(db_, tipo, c.chave);
    };
    // The hook lives inside c and captures that same c by reference, so c must stay in place until
    // chamada returns. In a copied or moved request the hook would still write the key to the old
    // object.
    chamada(AIdAPI, c);
    return true;
}

// Builds the customer from the loaded order row, or from an empty PedidoRavex when there is none.
// enviarGrupoReferencia stores its id in the database and does not refresh qPedido_, so
// grupoReferenciaId is whatever the row held when it was loaded.
bool MonitoramentoViagens::enviarPontoReferencia(qlonglong AIdAPI, const QString& ARecurso)
{
    // The id is stored under vCodigoCliente, while the body carries codigoCliente of the order
    // row; the two have to name the same customer.
    const qlonglong cliente = qlonglong(vCodigoCliente);
    const PedidoRavex p = qPedido_.value_or(PedidoRavex {});
    Chamada c = chamadaRavex(ARecurso, QStringLiteral("Enviando Ponto de Referencia..."),
        QStringLiteral("Envio de Ponto de Referência Pendente"),
        QStringLiteral("Atenção! Falha no Envio do Ponto de Referência - "));
    c.corpo = JsonOrdenado::objeto({
        { "codigo", textoCampo(p.codigoCliente) },
        { "tipoPessoa", QStringLiteral("F") },
        { "cnPjCpf", textoCampo(p.cgc) },
        { "numeroIdentificacao", textoCampo(p.inscricaoEstadual) },
        { "nome", textoCampo(p.razaoSocial) },
        { "telefone", textoCampo(p.telefone) },
        { "email", textoCampo(p.email) },
        { "contato", textoCampo(p.contato) },
        { "endereco", textoCampo(p.endereco) },
        { "complemento", QString() },
        { "bairro", textoCampo(p.bairro) },
        { "cep", textoCampo(p.cep) },
        { "latitude", QStringLiteral("0") },
        { "longitude", QStringLiteral("0") },
        { "grupoReferenciaId", textoCampo(p.grupoReferenciaId) },
    });
    c.legendaSucesso = QStringLiteral("Envio de Ponto de Referência Concluído");
    c.textoSucesso = QStringLiteral("Ponto de Referência enviado com sucesso...");
    c.aoSucesso = [&](const RespostaApi& r) {
        c.chave = r.valor(QStringLiteral("data"));
        gravaIdCliente(db_, cliente, c.chave);
    };
    chamada(AIdAPI, c);
    return true;
}

bool MonitoramentoViagens::enviarProdutos(qlonglong AIdAPI, const QString& ARecurso)
{
    const qlonglong produto = qlonglong(vSequencialProduto);
    // An index outside the list gives an empty item instead of an invalid access. With three
    // items, 0 to 2 pick a row, while -1 and 3 both send an item without values. The item picked
    // must be the product in vSequencialProduto, which receives the id.
    const ItemPedidoRavex item
        = itemAtual_ >= 0 && itemAtual_ < qItemPedido_.size() ? qItemPedido_[itemAtual_] : ItemPedidoRavex {};
    const QString numero = textoNumero(vSequencialProduto);
    Chamada c = chamadaRavex(ARecurso, QStringLiteral("Enviando Produto: ") + numero,
        QStringLiteral("Envio de Produto Pendente"), QStringLiteral("Atenção! Falha no Envio do Produto - "));
    c.corpo = JsonOrdenado::objeto({
        { "codigo", textoCampo(item.codigoProduto) },
        { "descricao", textoCampo(item.descricao) },
        { "unidade", textoCampo(item.unidadeMedidaIndea) },
        { "pesoLiquido", textoCampo(item.pesoLiquido) },
        { "pesoBruto", textoCampo(item.pesoBruto) },
    });
    c.legendaSucesso = QStringLiteral("Envio de Produto Concluído");
    c.textoSucesso = QStringLiteral("Produto: ") + numero + QStringLiteral(" enviado com sucesso!");
    c.aoSucesso = [&](const RespostaApi& r) {
        c.chave = r.valor(QStringLiteral("data"));
        gravaIdProduto(db_, produto, c.chave);
    };
    chamada(AIdAPI, c);
    return true;
}

// The type's data comes from the loaded vehicle row, but the new id is stored under codigoTipo, so
// it serves the vehicles sharing that type. The tare sent is taraTipo, not the vehicle's own tara
// used by enviarVeiculoRavex.
bool MonitoramentoViagens::enviarTipoVeiculo(qlonglong AIdAPI, const QString& ARecurso)
{
    const VeiculoRavex v = qVeiculo_.value_or(VeiculoRavex {});
    Chamada c = chamadaRavex(ARecurso, QStringLiteral("Enviando Tipo Veículo..."),
        QStringLiteral("Envio de Tipo Veículo Pendente"),
        QStringLiteral("Atenção! Falha no Envio do Tipo Veículo - "));
    c.corpo = JsonOrdenado::objeto({
        { "nome", textoCampo(v.nome) },
        { "peso", textoCampo(v.peso) },
        { "cubagem", textoCampo(v.cubagem) },
        { "tara", textoCampo(v.taraTipo) },
        { "descricao", QString() },
        { "ehCavalo", false },
    });
    c.legendaSucesso = QStringLiteral("Envio de Tipo Veículo Concluído");
    c.textoSucesso = QStringLiteral("Tipo Veículo enviado com sucesso...");
    c.aoSucesso = [&](const RespostaApi& r) {
        c.chave = r.valor(QStringLiteral("data"));
        // A null codigoTipo would become 0 here; enviaCargaRavex avoids that by calling only when
        // the vehicle has a type.
        gravaIdTipoVeiculo(db_, v.codigoTipo.toLongLong(), c.chave);
    };
    chamada(AIdAPI, c);
    return true;
}

// The outcome is left in vExisteTransportadora, not in the return value, which is true for both
// found and not found.
bool MonitoramentoViagens::localizarTransportadora(qlonglong AIdAPI, const QString& ARecurso)
{
    const VeiculoRavex v = qVeiculo_.value_or(VeiculoRavex {});
    Chamada c = chamadaRavex(ARecurso, QStringLiteral("Localizando Transportadora..."),
        QStringLiteral("Consulta de Transportadora Pendente"),
        QStringLiteral("Atenção! Falha na Consulta da Transportadora - "));
    c.metodo = "GET";
    // The owner's document completes the address, so it must not be empty; enviaCargaRavex tests
    // for a blank one before calling.
    c.sufixo = textoCampo(v.cnpjCpf);
    c.corpoVazioJson = true;
    c.chave = textoCampo(v.codigoProprietario);
    // Found or not found only on a 2xx or 404; a refused login or a server error fails the
    // send instead of registering the carrier again.
    c.sucesso = &RespostaApi::consultaDecidida;
    c.aoSucesso = [&](const RespostaApi& r) {
        const QString id = r.valor(QStringLiteral("id"));
        // This is stricter than consultaDecidida. A 404 passes that test and reaches the hook, but
        // sucessoRavex is false for it, so the carrier counts as not found; so does a 200 with
        // success "true" but no id.
        vExisteTransportadora = r.sucessoRavex() && !id.isEmpty();
        if (!vExisteTransportadora) {
            c.legendaSucesso = QStringLiteral("Transportadora não localizada");
            return;
        }
        gravaIdProprietario(db_, v.codigoProprietario.toLongLong(), id);
        // The green line is written here and textoSucesso stays empty, because a not-found answer
        // also counts as a successful request and must not announce an update.
        exibirLog(QStringLiteral("Atualização Transportadora enviado com sucesso..."), CorLog::Verde);
        c.legendaSucesso = id;
    };
    chamada(AIdAPI, c);
    return true;
}

bool MonitoramentoViagens::enviarVeiculoRavex(qlonglong AIdAPI, const QString& ARecurso)
{
    const VeiculoRavex v = qVeiculo_.value_or(VeiculoRavex {});
    Chamada c = chamadaRavex(ARecurso, QStringLiteral("Enviando Veículo"),
        QStringLiteral("Envio de Veículo Pendente"), QStringLiteral("Atenção! Falha no Envio do Veículo - "));
    c.corpo = JsonOrdenado::objeto({
        { "transportadoraId", textoCampo(v.transportadorId) },
        { "tipoVeiculoId", textoCampo(v.tipoVeiculoId) },
        { "frota", textoCampo(v.frota) },
        { "placa", textoCampo(v.placa) },
        { "peso", textoPonto(v.peso) },
        { "cubagem", textoPonto(v.cubagem) }, // with weight and tare: one separator per body
        { "tara", textoPonto(v.tara) },
        { "eixos", textoCampo(v.tipoRodado) },
        { "spot", false },
        { "estrangeiro", false },
    });
    c.textoSucesso = QStringLiteral("Veículo enviado com sucesso...");
    c.aoSucesso = [&](const RespostaApi& r) {
        // Caption and key both become the id Ravex assigned, which is unknown until the answer
        // arrives; no caption is set beforehand.
        c.chave = c.legendaSucesso = r.valor(QStringLiteral("data"));
        gravaIdVeiculo(db_, v.codigoEquipamento.toLongLong(), c.chave);
    };
    chamada(AIdAPI, c);
    return true;
}

// Sends the vehicle type if it still lacks a Ravex id, then looks up the owner, and sends the
// vehicle last. The order matters because the vehicle's body refers to the type by its Ravex id.
void MonitoramentoViagens::enviaCargaRavex(qlonglong AIdAPI)
{
    const auto leVeiculo = [this] {
        qVeiculo_ = consultaVeiculo(db_, vCodigoVeiculo);
        // The code after each leVeiculo() dereferences qVeiculo_ without testing it, so it relies
        // on falha not returning when the vehicle is missing.
        if (!qVeiculo_)
            falha(QStringLiteral("enviarVeiculo"), QStringLiteral("Veículo não encontrado"),
                QStringLiteral("Atenção, veículo %1 não encontrado no cadastro da frota.")
                    .arg(vCodigoVeiculo),
                {}, 999);
    };
    leVeiculo();
    // A vehicle without a fleet type has no type to send.
    if (!qVeiculo_->codigoTipo.isNull() && qVeiculo_->tipoVeiculoId.isNull())
        enviarTipoVeiculo(AIdAPI, QStringLiteral("enviarTipoVeiculo"));
    // Reads the row again because enviarTipoVeiculo stores the new type id only in the database.
    // With the first copy, enviarVeiculoRavex would send an empty tipoVeiculoId.
    leVeiculo();
    // The lookup is skipped for an owner without a document, so the flag is cleared first.
    // Otherwise a true left by an earlier vehicle would keep this one from being sent.
    vExisteTransportadora = false;
    if (!textoCampo(qVeiculo_->cnpjCpf).trimmed().isEmpty()) {
        localizarTransportadora(AIdAPI, QStringLiteral("localizarTransportadora"));
        if (!vExisteTransportadora)
            exibirLog(QStringLiteral("Transportadora não localizada"), CorLog::Destaque);
    }
    // Tested only after the type and the owner, so a vehicle that already has its id still gets
    // those two brought up to date.
    if (!qVeiculo_->equipamentoId.isNull()) {
        exibirLog(QStringLiteral("Veículo ") + textoCampo(qVeiculo_->placa)
                + QStringLiteral(" já está integrado com Ravex"),
            CorLog::Destaque);
        return;
    }
    // A vehicle of an owner Ravex knows as a carrier is the carrier's to register.
    if (!vExisteTransportadora)
        enviarVeiculoRavex(AIdAPI, QStringLiteral("enviarVeiculo"));
}

} // namespace rot::monitoring
