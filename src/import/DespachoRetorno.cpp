#include "import/DespachoRetorno.h"

#include "console/ListasPedidos.h"
#include "import/DiarioRetorno.h"
#include "import/GravacaoRetorno.h"

namespace rot::retorno
{

namespace
{

QVariant parametro(const Result& parametros, const char* coluna)
{
    const QString nome = QString::fromLatin1(coluna);
    return parametros.empty() || parametros.columnIndex(nome) < 0 ? QVariant() : parametros.value(0, nome);
}

// The Ravex runs that were kept: the engine commits a route with its log entries, or
// rolls it back when something fails on the way.
QList<qlonglong> execucoesGravadas(Database& db, const QList<RotaGravada>& rotas)
{
    QList<qlonglong> ids;
    for (const RotaGravada& r : rotas)
        ids << r.idRetorno;
    if (ids.isEmpty())
        return {};
    const Result r
        = db.exec(QStringLiteral("SELECT ID_RETORNO_ROTEIRIZADOR FROM NORAX_VEN.RETORNO_ROTEIRIZADOR\n"
                                 " WHERE ID_RETORNO_ROTEIRIZADOR = ANY (CAST(:ids AS bigint[]))\n"
                                 " ORDER BY ID_RETORNO_ROTEIRIZADOR"),
            { { QStringLiteral("ids"), arrayLiteral(ids) } });
    QList<qlonglong> gravadas;
    for (int i = 0; i < r.rowCount(); ++i)
        gravadas << r.value(i, 0).toLongLong();
    return gravadas;
}

} // namespace

PlanoRetorno planoRetorno(const Result& parametros)
{
    PlanoRetorno plano;
    plano.origem = Layout(layoutExportacao(parametros)).importacaoRetorno();
    plano.idTipoDespesaPedagio = parametro(parametros, "ID_TIPO_DESPESA_PEDAGIO").toLongLong();
    switch (plano.origem) {
    case ImportacaoRetorno::ArquivoPathFind:
        plano.tipo = parametro(parametros, "UTILIZA_MONITORAMENTO_VIAGEM").toLongLong() == 1
                && parametro(parametros, "LAYOUT_INTEGRACAO").toString() == QLatin1String("P")
            ? TipoRetorno::PathFindMonitoramento
            : TipoRetorno::PathFind;
        break;
    case ImportacaoRetorno::ServicoVisilog:
        plano.tipo = TipoRetorno::Visilog;
        break;
    case ImportacaoRetorno::MonitoramentoRavex:
        plano.tipo = TipoRetorno::Ravex;
        break;
    case ImportacaoRetorno::ArquivoRoadnet:
    case ImportacaoRetorno::Nenhuma:
        plano.tipo = TipoRetorno::Roadnet;
        break;
    }
    return plano;
}

std::unique_ptr<ImportadorArquivoRetorno> importadorDoPlano(
    Database& db, Interacao& ui, const PlanoRetorno& plano)
{
    std::unique_ptr<ImportadorArquivoRetorno> importador;
    switch (plano.origem) {
    case ImportacaoRetorno::ArquivoRoadnet:
        importador = std::make_unique<ImportadorRoadnet>(db, ui);
        break;
    case ImportacaoRetorno::ArquivoPathFind: {
        auto pathFind = std::make_unique<ImportadorPathFind>(db, ui);
        pathFind->monitoramento = plano.tipo == TipoRetorno::PathFindMonitoramento;
        importador = std::move(pathFind);
        break;
    }
    case ImportacaoRetorno::ServicoVisilog:
        importador = std::make_unique<ImportadorVisilog>(db, ui);
        break;
    case ImportacaoRetorno::MonitoramentoRavex:
    case ImportacaoRetorno::Nenhuma:
        return nullptr;
    }
    importador->idTipoDespesaPedagio = plano.idTipoDespesaPedagio;
    return importador;
}

DesfechoRetorno processaRetorno(
    Database& db, Interacao& ui, qlonglong empresa, const Result& parametros, const EtapasRetorno& etapas)
{
    DesfechoRetorno d;
    d.plano = planoRetorno(parametros);
    if (d.plano.origem == ImportacaoRetorno::MonitoramentoRavex) {
        if (!etapas.retornoRavex)
            return d;
        ImportacaoRotaRavex importacao(db, empresa);
        d.executado = true;
        d.ravexConcluido = etapas.retornoRavex(importacao);
        d.execucoesRavex = execucoesGravadas(db, importacao.rotas());
        d.rejeitadosRavex = importacao.rejeitados();
        registraRetornoRavex(db, empresa, d.ravexConcluido, d.execucoesRavex, d.rejeitadosRavex);
        return d;
    }
    d.importador = importadorDoPlano(db, ui, d.plano);
    if (!d.importador)
        return d;
    if (d.plano.origem == ImportacaoRetorno::ServicoVisilog && etapas.rotasVisilog) {
        const QString rotas = etapas.rotasVisilog();
        d.importador->ensaio = etapas.ensaio;
        d.executado = true;
        d.resultado = static_cast<ImportadorVisilog&>(*d.importador).processaRetorno(rotas, empresa);
        return d;
    }
    if (!etapas.arquivo)
        return d;
    const std::optional<ArquivoEscolhido> arquivo = etapas.arquivo();
    if (!arquivo || arquivo->caminho.isEmpty())
        return d;
    d.importador->ensaio = arquivo->ensaio;
    d.importador->aceitaRepetido = etapas.repetido;
    d.executado = true;
    d.resultado = d.importador->processaArquivo(arquivo->caminho, empresa);
    return d;
}

} // namespace rot::retorno
