// The Ravex master data: customer types (reference groups), customers (reference points),
// products, vehicle types and vehicles, the lookup of a vehicle's owner as a carrier, and
// the vehicle load that sends one vehicle with what it refers to.
#include "monitoring/ravex/ServicoRavex.h"

#include "common/db/Database.h"
#include "common/FormatoRegional.h"
#include "common/TextoValor.h"
#include "monitoring/ChamadaRavex.h"
#include "monitoring/MotorMonitoramento.h"
#include "monitoring/TextosMonitoramento.h"

namespace rot::monitoring
{

using namespace detalhe;

// The engine is held by reference and must outlive this object. The order, customer and vehicle
// records start empty; the read methods fill them and the send methods take their fields from
// there.
ServicoRavex::ServicoRavex(MotorMonitoramento& motor, qlonglong api, qlonglong empresa)
    : motor_(motor)
    , api_(api)
    , empresa_(empresa)
{
}

// The name comes from the customer record that lePedido() left in cliente_, while the returned id
// is stored under the type given as argument, so both must belong to the same customer. The result
// is true whenever the method returns; a failed send leaves by exception, which lets enviaPedido()
// use it as its "something was sent" mark.
bool ServicoRavex::enviarGrupoReferencia(qlonglong tipo)
{
    Chamada c
        = chamadaRavex(QStringLiteral("enviarGrupoReferencia"), QStringLiteral("Enviando Tipo de Cliente..."),
            QStringLiteral("Envio de Grupo de Referência Pendente"),
            QStringLiteral("Atenção! Falha no Envio do Grupo de Referência - "));
    c.corpo = JsonOrdenado::objeto(
        { { "nome", campoRegional(cliente_ ? cliente_->descricaoTipoCliente : QVariant()) } });
    c.legendaSucesso = QStringLiteral("Confirmação de Envio do Grupo de Referência Concluído");
    c.textoSucesso = QStringLiteral("Tipo de Cliente enviado com sucesso...");
    // The log's key is the id the answer brings (set before chamada() writes the entry).
    c.aoSucesso = [&](const RespostaApi& r) {
        c.chave = r.valor(QStringLiteral("data"));
        gravaIdTipoCliente(motor_.db(), tipo, c.chave);
    };
    motor_.chamada(api_, c);
    return true;
}

bool ServicoRavex::enviarPontoReferencia(qlonglong cliente)
{
    // A copy of the order read last. Without one, the fields are those of an empty record rather
    // than an access to an empty optional.
    const PedidoRavex p = pedido_.value_or(PedidoRavex {});
    Chamada c = chamadaRavex(QStringLiteral("enviarPontoReferencia"),
        QStringLiteral("Enviando Ponto de Referencia..."),
        QStringLiteral("Envio de Ponto de Referência Pendente"),
        QStringLiteral("Atenção! Falha no Envio do Ponto de Referência - "));
    c.corpo = JsonOrdenado::objeto({
        { "codigo", campoRegional(p.codigoCliente) },
        { "tipoPessoa", QStringLiteral("F") },
        { "cnPjCpf", campoRegional(p.cgc) },
        { "numeroIdentificacao", campoRegional(p.inscricaoEstadual) },
        { "nome", campoRegional(p.razaoSocial) },
        { "telefone", campoRegional(p.telefone) },
        { "email", campoRegional(p.email) },
        { "contato", campoRegional(p.contato) },
        { "endereco", campoRegional(p.endereco) },
        { "complemento", QString() },
        { "bairro", campoRegional(p.bairro) },
        { "cep", campoRegional(p.cep) },
        { "latitude", QStringLiteral("0") },
        { "longitude", QStringLiteral("0") },
        { "grupoReferenciaId", campoRegional(p.grupoReferenciaId) },
    });
    c.legendaSucesso = QStringLiteral("Envio de Ponto de Referência Concluído");
    c.textoSucesso = QStringLiteral("Ponto de Referência enviado com sucesso...");
    // The id goes to the row of the customer passed in, but the body was built from pedido_;
    // enviaPedido() keeps them equal by passing that order's own customer code.
    c.aoSucesso = [&](const RespostaApi& r) {
        c.chave = r.valor(QStringLiteral("data"));
        gravaIdCliente(motor_.db(), cliente, c.chave);
    };
    motor_.chamada(api_, c);
    return true;
}

// Ravex receives the product's code, while the log texts and the row that stores the returned id
// use its sequential number. The item is not updated, so the caller must read the items again
// before sending them with their product ids.
bool ServicoRavex::enviarProduto(const ItemPedidoRavex& item)
{
    const qlonglong produto = item.sequencialProduto.toLongLong();
    const QString numero = QString::number(produto);
    Chamada c = chamadaRavex(QStringLiteral("enviarProdutos"), QStringLiteral("Enviando Produto: ") + numero,
        QStringLiteral("Envio de Produto Pendente"), QStringLiteral("Atenção! Falha no Envio do Produto - "));
    c.corpo = JsonOrdenado::objeto({
        { "codigo", campoRegional(item.codigoProduto) },
        { "descricao", campoRegional(item.descricao) },
        { "unidade", campoRegional(item.unidadeMedidaIndea) },
        { "pesoLiquido", campoRegional(item.pesoLiquido) },
        { "pesoBruto", campoRegional(item.pesoBruto) },
    });
    c.legendaSucesso = QStringLiteral("Envio de Produto Concluído");
    c.textoSucesso = QStringLiteral("Produto: ") + numero + QStringLiteral(" enviado com sucesso!");
    c.aoSucesso = [&](const RespostaApi& r) {
        c.chave = r.valor(QStringLiteral("data"));
        gravaIdProduto(motor_.db(), produto, c.chave);
    };
    motor_.chamada(api_, c);
    return true;
}

// The tare sent here is the type's own (taraTipo), not the one of the vehicle. The returned id is
// written to the type's row and not to veiculo_, so enviaVeiculo() reads the vehicle again before
// building anything that refers to the type.
void ServicoRavex::enviarTipoVeiculo()
{
    const VeiculoRavex v = veiculo_.value_or(VeiculoRavex {});
    Chamada c = chamadaRavex(QStringLiteral("enviarTipoVeiculo"), QStringLiteral("Enviando Tipo Veículo..."),
        QStringLiteral("Envio de Tipo Veículo Pendente"),
        QStringLiteral("Atenção! Falha no Envio do Tipo Veículo - "));
    c.corpo = JsonOrdenado::objeto({
        { "nome", campoRegional(v.nome) },
        { "peso", campoRegional(v.peso) },
        { "cubagem", campoRegional(v.cubagem) },
        { "tara", campoRegional(v.taraTipo) },
        { "descricao", QString() },
        { "ehCavalo", false },
    });
    c.legendaSucesso = QStringLiteral("Envio de Tipo Veículo Concluído");
    c.textoSucesso = QStringLiteral("Tipo Veículo enviado com sucesso...");
    c.aoSucesso = [&](const RespostaApi& r) {
        c.chave = r.valor(QStringLiteral("data"));
        gravaIdTipoVeiculo(motor_.db(), v.codigoTipo.toLongLong(), c.chave);
    };
    motor_.chamada(api_, c);
}

void ServicoRavex::localizarTransportadora()
{
    const VeiculoRavex v = veiculo_.value_or(VeiculoRavex {});
    Chamada c = chamadaRavex(QStringLiteral("localizarTransportadora"),
        QStringLiteral("Localizando Transportadora..."),
        QStringLiteral("Consulta de Transportadora Pendente"),
        QStringLiteral("Atenção! Falha na Consulta da Transportadora - "));
    c.metodo = "GET";
    // The owner's tax number completes the address of the query, while the log entry is keyed by
    // the owner's local code.
    c.sufixo = campoRegional(v.cnpjCpf);
    c.corpoVazioJson = true;
    c.chave = campoRegional(v.codigoProprietario);
    // Found or not found only on a 2xx or 404; a refused login or a server error fails the
    // send instead of registering the carrier again.
    c.sucesso = &RespostaApi::consultaDecidida;
    c.aoSucesso = [&](const RespostaApi& r) {
        const QString id = r.valor(QStringLiteral("id"));
        // Both conditions are needed: a 404 is a valid "not found", and a 2xx without an id gives
        // nothing to store. With a 200 and id 88 the owner's row gets 88 and the flag becomes
        // true; with a 404, or a 200 without an id, the flag is false, only the log caption
        // changes and the vehicle load goes on.
        existeTransportadora_ = r.sucessoRavex() && !id.isEmpty();
        if (!existeTransportadora_) {
            c.legendaSucesso = QStringLiteral("Transportadora não localizada");
            return;
        }
        gravaIdProprietario(motor_.db(), v.codigoProprietario.toLongLong(), id);
        motor_.exibirLog(QStringLiteral("Atualização Transportadora enviado com sucesso..."), CorLog::Verde);
        c.legendaSucesso = id;
    };
    motor_.chamada(api_, c);
}

void ServicoRavex::enviarVeiculo()
{
    // The carrier and type ids are those of the last leVeiculo(), so a type sent just before is
    // included only because the vehicle was read again after it.
    const VeiculoRavex v = veiculo_.value_or(VeiculoRavex {});
    Chamada c = chamadaRavex(QStringLiteral("enviarVeiculo"), QStringLiteral("Enviando Veículo"),
        QStringLiteral("Envio de Veículo Pendente"), QStringLiteral("Atenção! Falha no Envio do Veículo - "));
    c.corpo = JsonOrdenado::objeto({
        { "transportadoraId", campoRegional(v.transportadorId) },
        { "tipoVeiculoId", campoRegional(v.tipoVeiculoId) },
        { "frota", campoRegional(v.frota) },
        { "placa", campoRegional(v.placa) },
        { "peso", numeroPonto(v.peso) },
        { "cubagem", numeroPonto(v.cubagem) }, // with weight and tare: one separator per body
        { "tara", numeroPonto(v.tara) },
        { "eixos", campoRegional(v.tipoRodado) },
        { "spot", false },
        { "estrangeiro", false },
    });
    c.textoSucesso = QStringLiteral("Veículo enviado com sucesso...");
    c.aoSucesso = [&](const RespostaApi& r) {
        // The new id serves as log key and as success caption, and is then stored on the vehicle's
        // row, where the next load finds it and skips the send.
        c.chave = c.legendaSucesso = r.valor(QStringLiteral("data"));
        gravaIdVeiculo(motor_.db(), v.codigoEquipamento.toLongLong(), c.chave);
    };
    motor_.chamada(api_, c);
}

// Replaces the record held so far. falha() must not return here, since enviaVeiculo() dereferences
// veiculo_ without testing it again.
void ServicoRavex::leVeiculo(qlonglong veiculo)
{
    veiculo_ = consultaVeiculo(motor_.db(), veiculo);
    if (!veiculo_)
        motor_.falha(QStringLiteral("enviarVeiculo"), QStringLiteral("Veículo não encontrado"),
            QStringLiteral("Atenção, veículo %1 não encontrado no cadastro da frota.").arg(veiculo), {}, 999);
}

// Sends the type if it has no Ravex id, looks up the owner, and registers the vehicle only if it
// has no id and its owner was not found as a carrier. A vehicle without an id whose owner is found
// therefore ends with the owner's id stored and no vehicle sent.
void ServicoRavex::enviaVeiculo(qlonglong veiculo)
{
    leVeiculo(veiculo);
    // A vehicle without a fleet type has no type to send.
    if (!veiculo_->codigoTipo.isNull() && veiculo_->tipoVeiculoId.isNull())
        enviarTipoVeiculo();
    // The second read brings in the type id that may just have been stored.
    leVeiculo(veiculo);
    // The flag outlives a call: left true by an earlier vehicle, it would keep one with a blank
    // tax number, which skips the lookup, from being sent.
    existeTransportadora_ = false;
    if (!campoRegional(veiculo_->cnpjCpf).trimmed().isEmpty()) {
        localizarTransportadora();
        if (!existeTransportadora_)
            motor_.exibirLog(QStringLiteral("Transportadora não localizada"), CorLog::Destaque);
    }
    // Tested only after the type and the owner, so a vehicle already at Ravex still gets a missing
    // type sent and its owner's id refreshed before the load stops.
    if (!veiculo_->equipamentoId.isNull()) {
        motor_.exibirLog(QStringLiteral("Veículo ") + campoRegional(veiculo_->placa)
                + QStringLiteral(" já está integrado com Ravex"),
            CorLog::Destaque);
        return;
    }
    // A vehicle of an owner Ravex knows as a carrier is the carrier's to register.
    if (!existeTransportadora_)
        enviarVeiculo();
}

} // namespace rot::monitoring
