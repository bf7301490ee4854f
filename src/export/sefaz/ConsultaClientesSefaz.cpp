#include "export/sefaz/ConsultaClientesSefaz.h"

#include "common/db/Database.h"
#include "common/Error.h"
#include "common/ModeloGrade.h"
#include "export/sefaz/GravacaoSefaz.h"
#include "export/sefaz/TF_SEFAZ.h"

namespace rot::sefaz
{

namespace
{

// What each code of the registration query means for the order.
struct Desfecho {
    const char* situacao;
    const char* cor;
    const char* situacaoSintegra;
    bool bloqueia;
    bool semConexao; // the occurrence says the consultation could not be made
};

Desfecho desfecho(int codigo)
{
    switch (codigo) {
    case Habilitado:
        return { "HABILITADO", "Green", "H", false, false };
    case NaoHabilitado:
        return { "BLOQUEADO", "Red", "B", true, false };
    case UfSemWebservice:
        return { "UF sem Webservice", "Green", "H", false, false };
    case Isento:
        return { "ISENTO", "Green", "H", false, false };
    default: // NaoConsultado and any code nobody expects
        return { "NAO CONSULTADO", "clBlack", "N", false, true };
    }
}

bool pedeConsulta(const LinhasGrade& linhas, int linha)
{
    return linhas.valor(linha, QStringLiteral("CONSULTA_SEFAZ")).toInt() > 0
        && linhas.valor(linha, QStringLiteral("SELECIONADO")).toInt() == 1;
}

// Why the customer could not be checked: the registry's status (code and reason) when it
// gave one that is no answer, otherwise the failure's text.
QString motivoSemConsulta(const TXMLCadastro& cadastro)
{
    if (cadastro.SituacaoRetorno.isEmpty())
        return cadastro.MotivoRetorno;
    return QStringLiteral("%1 - %2").arg(cadastro.SituacaoRetorno, cadastro.MotivoRetorno);
}

QString textoCliente(const LinhasGrade& linhas, int linha)
{
    return QString::asprintf("%8lld", linhas.valor(linha, QStringLiteral("CODIGO_CLIENTE")).toLongLong())
        + QLatin1Char('-') + linhas.valor(linha, QStringLiteral("REPRESENTANTE")).toString();
}

} // namespace

PedidosSefaz pedidosDoModelo(ModeloGrade& modelo)
{
    return { LinhasGrade(modelo.totalLinhas(),
                 [&modelo](int linha, const QString& campo) { return modelo.valor(linha, campo); }),
        [&modelo](int linha) { modelo.defineMarca(linha, false); } };
}

bool ExistePedidoParaConsulta(const LinhasGrade& linhas)
{
    for (int i = 0; i < linhas.quantidade; ++i)
        if (pedeConsulta(linhas, i))
            return true;
    return false;
}

QList<ResultadoSefaz> consultarDadosSefaz(
    Database& db, TF_SEFAZ& sefaz, const PedidosSefaz& pedidos, const AcompanhamentoSefaz& acompanhamento)
{
    QList<ResultadoSefaz> resultados;
    const LinhasGrade& linhas = pedidos.linhas;
    if (linhas.quantidade == 0)
        return resultados;
    if (acompanhamento.inicia)
        acompanhamento.inicia(linhas.quantidade);

    const auto anota = [&](ResultadoSefaz r) {
        if (acompanhamento.resultado)
            acompanhamento.resultado(r);
        resultados.append(std::move(r));
    };

    for (int linha = 0; linha < linhas.quantidade; ++linha) {
        if (acompanhamento.avanca)
            acompanhamento.avanca(linha + 1);
        if (!pedeConsulta(linhas, linha))
            continue;

        const qlonglong pedido = linhas.valor(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
        if (acompanhamento.consultando)
            acompanhamento.consultando(QStringLiteral("Consultando o Pedido... %1").arg(pedido));
        const QString cliente = textoCliente(linhas, linha);

        bool bloqueado = false;
        try {
            const qlonglong codigoCliente
                = linhas.valor(linha, QStringLiteral("CODIGO_CLIENTE")).toLongLong();
            const QString cgc = linhas.valor(linha, QStringLiteral("CGC")).toString();
            // A person has no company registration to consult.
            const bool empresa
                = linhas.valor(linha, QStringLiteral("TIPO_PESSOA")).toString() == QLatin1String("J");
            const Desfecho d = empresa
                ? desfecho(sefaz.ConsultaCNPJ(cgc, linhas.valor(linha, QStringLiteral("UF")).toString(),
                    linhas.valor(linha, QStringLiteral("CODIGO_EMPRESA")).toLongLong()))
                : desfecho(Habilitado);

            // The order's records change together or not at all (and no transaction stays
            // open while the service is asked).
            Savepoint registros(db);
            if (empresa)
                GravaOcorrenciaCliente(db, codigoCliente, cgc,
                    QString::fromUtf8(d.semConexao ? kHistoricoSemConexao : kHistoricoConsulta),
                    sefaz.XMLCadastro.XML);
            if (d.bloqueia)
                GravaBloqueioCliente(db, codigoCliente);
            AtualizaSituacaoSintegra(db, pedido, QString::fromLatin1(d.situacaoSintegra));
            registros.release();

            bloqueado = d.bloqueia;
            anota({ pedido, cliente, QString::fromUtf8(d.situacao),
                bloqueado ? QStringLiteral("SIM") : QStringLiteral("NÃO"), QString::fromLatin1(d.cor),
                d.semConexao ? motivoSemConsulta(sefaz.XMLCadastro) : QString() });
        } catch (const Error& e) {
            anota({ pedido, cliente, QString::fromLatin1(kErroNaConsulta), QStringLiteral("NÃO"),
                QStringLiteral("Red"), e.message() });
            continue;
        }
        if (bloqueado && pedidos.desmarca)
            pedidos.desmarca(linha);
    }
    return resultados;
}

} // namespace rot::sefaz
