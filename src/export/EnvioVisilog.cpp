#include "export/EnvioVisilog.h"

#include "common/db/Params.h"
#include "common/Error.h"
#include "console/PedidosDoEnvio.h"
#include "console/RegistroIntegracao.h"
#include "export/ArquivosDaExecucao.h"
#include "export/ColetaRegistros.h"

#include <QHash>
#include <QSet>

namespace rot
{

namespace
{

// Q_VerificaClienteIntegrado, asked once for all the customers of the run instead of
// once per ticked row: the same answer per customer, one round trip.
const QString kVerificaClienteIntegrado
    = QStringLiteral("SELECT CODIGO_CLIENTE, SITUACAO_INTEGRACAO\n"
                     "  FROM NORAX_VEN.CLIENTE_INTEGRACAO\n"
                     " WHERE CODIGO_CLIENTE = ANY (CAST(:clientes AS bigint[]))");

const QString kSucesso = QStringLiteral("Arquivo gerado com sucesso!");

enum class Origem { Pendentes, Enviados };

qlonglong codigoCliente(const TClienteRastreador& cliente)
{
    bool ok = false;
    const qlonglong codigo = cliente.CNPJ.trimmed().toLongLong(&ok);
    return ok ? codigo : -1;
}

ResultadoVisilog geraVisilog(
    Database& db, Interacao& ui, const DestinoExportacao& destino, const LinhasGrade& linhas, Origem origem)
{
    ResultadoVisilog resultado;
    ListaRegistros<TPedidoRastreador> pedidos;
    // Each ticked row's customer, built as a change; the pending list's rule decides
    // below which of them go out, and as what.
    ListaRegistros<TClienteRastreador> candidatos;
    QSet<QString> vistos;
    for (int i = 0; i < linhas.quantidade; ++i) {
        if (!linhaMarcada(linhas, i))
            continue;
        auto pedido = std::make_unique<TPedidoRastreador>(montaPedidoRastreador(linhas, i, destino.locale));
        // The sent list's grid has no street number column: a resend carries none (the
        // number is still part of Endereco).
        if (origem == Origem::Enviados)
            pedido->Numero.clear();
        // A customer's record is built from its first row only (its code is the
        // order's CNPJCliente).
        if (!vistos.contains(pedido->CNPJCliente)) {
            vistos.insert(pedido->CNPJCliente);
            auto cliente = std::make_unique<TClienteRastreador>(
                montaClienteRastreador(linhas, i, QStringLiteral("A"), destino.locale));
            if (origem == Origem::Enviados)
                cliente->Numero.clear();
            candidatos.push_back(std::move(cliente));
        }
        pedidos.push_back(std::move(pedido));
    }
    resultado.pedidos = int(pedidos.size());
    if (pedidos.empty())
        return resultado;

    ListaRegistros<TClienteRastreador> clientes;
    if (origem == Origem::Enviados) {
        clientes = std::move(candidatos);
    } else {
        QList<qlonglong> codigos;
        for (const auto& c : candidatos)
            codigos.append(codigoCliente(*c));
        const QHash<qlonglong, QVariant> registro = VerificaClientesIntegrados(db, codigos);
        for (auto& c : candidatos) {
            const auto linha = registro.constFind(codigoCliente(*c));
            if (linha == registro.cend()) {
                c->IDEntrada = QStringLiteral("I");
                clientes.push_back(std::move(c));
            } else if (linha->toString() == u"P") {
                clientes.push_back(std::move(c));
            }
        }
    }
    resultado.clientes = int(clientes.size());

    // One unit: the workbooks published, then customers and orders recorded in one
    // transaction; any failure takes back the published workbook and records nothing.
    Transaction transacao(db);
    ArquivosDaExecucao publicados;
    try {
        travaPedidosDoEnvio(db, pedidosIntegrados(pedidos), linhas, origem == Origem::Pendentes);
        if (!clientes.empty()) {
            resultado.planilhaClientes = GeraArquivoRoteirizador(db, ui, destino, clientes);
            if (resultado.planilhaClientes.gerado)
                publicados.registra(resultado.planilhaClientes.caminho);
        }
        if (clientes.empty() || resultado.planilhaClientes.gerado) {
            resultado.planilhaPedidos = GeraArquivoRoteirizador(db, ui, destino, pedidos);
            if (resultado.planilhaPedidos.gerado)
                publicados.registra(resultado.planilhaPedidos.caminho);
        }
        if (!resultado.planilhaPedidos.gerado) {
            // The writer said what failed; the customers' workbook goes with the run.
            desfazExecucao(ui, transacao, publicados);
            resultado.planilhaClientes = {};
            return resultado;
        }
        if (resultado.planilhaClientes.gerado)
            RegistraClientesIntegrados(
                db, clientesIntegrados(clientes), resultado.planilhaClientes.nome, &ui);
        RegistraPedidosIntegrados(db, pedidosIntegrados(pedidos), resultado.planilhaPedidos.nome, &ui);
        transacao.commit();
    } catch (const Error&) {
        desfazExecucao(ui, transacao, publicados);
        throw;
    }
    publicados.confirma();
    ui.informa(kSucesso);
    return resultado;
}

} // namespace

QHash<qlonglong, QVariant> VerificaClientesIntegrados(Database& db, const QList<qlonglong>& clientes)
{
    QHash<qlonglong, QVariant> out;
    if (clientes.isEmpty())
        return out;
    const Result r
        = db.exec(kVerificaClienteIntegrado, { { QStringLiteral("clientes"), arrayLiteral(clientes) } });
    const int codigo = r.columnIndex(QStringLiteral("CODIGO_CLIENTE"));
    const int situacao = r.columnIndex(QStringLiteral("SITUACAO_INTEGRACAO"));
    for (int i = 0; i < r.rowCount(); ++i)
        out.insert(r.value(i, codigo).toLongLong(), r.value(i, situacao));
    return out;
}

ResultadoVisilog GeraVisilogPendentes(
    Database& db, Interacao& ui, const DestinoExportacao& destino, const LinhasGrade& linhas)
{
    return geraVisilog(db, ui, destino, linhas, Origem::Pendentes);
}

ResultadoVisilog GeraVisilogEnviados(
    Database& db, Interacao& ui, const DestinoExportacao& destino, const LinhasGrade& linhas)
{
    return geraVisilog(db, ui, destino, linhas, Origem::Enviados);
}

} // namespace rot
