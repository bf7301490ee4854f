#include "import/ImportadorArquivo.h"

#include "common/Error.h"
#include "import/ArquivoRetorno.h"
#include "import/ImportadorVisilog.h"
#include "import/LeitorPathFind.h"
#include "import/LeitorRoadnet.h"

#include <QFileInfo>

namespace rot::retorno
{

QString mensagemSucesso()
{
    return QStringLiteral("Arquivo importado com sucesso!");
}

QString mensagemInconsistencias()
{
    return QStringLiteral(
        "Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.");
}

QString mensagemFalha(const QString& erro)
{
    return QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: ") + erro;
}

QString mensagemIdRoute()
{
    return QStringLiteral("Atenção, todos os pedidos devem ter o mesmo idRoute.");
}

ImportadorArquivoRetorno::ImportadorArquivoRetorno(Database& db, Interacao& ui)
    : db_(db)
    , ui_(ui)
{
}

qlonglong ImportadorArquivoRetorno::processa(
    TipoRetorno tipo, const QString& caminho, qlonglong codigo_empresa)
{
    return conclui([&] {
        ui_.progressoInicia(2, QStringLiteral("Lendo o arquivo de retorno..."));
        ui_.processaEventos();
        const QByteArray bytes = leArquivoRetorno(caminho,
            tipo == TipoRetorno::Roadnet ? &conferePrimeiraLinhaRoadnet : &conferePrimeiraLinhaPathFind);
        const RetornoLido lido
            = tipo == TipoRetorno::Roadnet ? leRetornoRoadnet(bytes) : leRetornoPathFind(bytes, tipo);
        ui_.progressoAvanca(1,
            ensaio ? QStringLiteral("Simulando a importação das rotas...")
                   : QStringLiteral("Importando as rotas..."));
        ui_.processaEventos();
        return importaRetorno(db_, lido,
            { .empresa = codigo_empresa,
                .idTipoDespesaPedagio = idTipoDespesaPedagio,
                .nomeArquivo = QFileInfo(caminho).fileName(),
                .arquivo = bytes,
                .ensaio = ensaio });
    });
}

qlonglong ImportadorArquivoRetorno::conclui(const std::function<ResultadoImportacao()>& importa)
{
    resultado_ = ResultadoImportacao {};
    resultado_.ensaio = ensaio;
    // The progress panel says what the run is doing; hidden again however it ends.
    struct Progresso {
        Interacao& ui;
        ~Progresso()
        {
            try {
                ui.progressoTermina();
            } catch (...) {
                // the run's own outcome is what matters
            }
        }
    } progresso { ui_ };
    try {
        resultado_ = importa();
    } catch (const ArquivoRecusado& e) {
        // Not a return file at all: its own message only.
        ui_.progressoTermina();
        ui_.informa(e.message());
        resultado_.resultado = -1;
        return -1;
    } catch (const Error& e) {
        ui_.progressoTermina();
        ui_.erro(mensagemFalha(e.message()));
        resultado_.resultado = -1;
        return -1;
    }
    ui_.progressoTermina();
    mensagemFinal();
    return resultado_.resultado;
}

qlonglong ImportadorVisilog::processaRetorno(const QString& arquivoJSon, qlonglong codigo_empresa)
{
    return conclui([&] {
        return importaRetornoVisilog(db(), arquivoJSon, { .empresa = codigo_empresa, .ensaio = ensaio });
    });
}

qlonglong ImportadorVisilog::processaArquivo(const QString& caminho, qlonglong codigo_empresa)
{
    QByteArray bytes;
    try {
        bytes = leArquivoRetorno(caminho);
    } catch (const Error& e) {
        // The same failure message as a run that fails.
        return conclui([&]() -> ResultadoImportacao { throw e; });
    }
    return processaRetorno(QString::fromUtf8(bytes), codigo_empresa);
}

void ImportadorArquivoRetorno::mensagemFinal()
{
    const ResultadoImportacao& r = resultado_;
    const QString nadaGravado = QStringLiteral(" Simulação: nada foi gravado.");
    if (r.semRotas) {
        ui_.avisa(mensagemSemRotasVisilog());
    } else if (r.resultado == -1 && r.idRouteDivergente) {
        ui_.erro(mensagemIdRoute() + (r.ensaio ? nadaGravado : QString()));
    } else if (r.resultado == 0) {
        ui_.erro(mensagemInconsistencias() + (r.ensaio ? nadaGravado : QString()));
    } else if (r.ensaio) {
        ui_.informa(QStringLiteral("Simulação concluída: o arquivo pode ser importado sem inconsistências "
                                   "(%1 romaneio(s), %2 pedido(s)). Nada foi gravado.")
                        .arg(r.romaneios)
                        .arg(r.pedidosVinculados));
    } else {
        ui_.informa(mensagemSucesso());
    }
}

qlonglong ImportadorRoadnet::processaRetorno(const QString& caminho, qlonglong codigo_empresa)
{
    return processa(TipoRetorno::Roadnet, caminho, codigo_empresa);
}

qlonglong ImportadorRoadnet::processaArquivo(const QString& caminho, qlonglong codigo_empresa)
{
    return processaRetorno(caminho, codigo_empresa);
}

qlonglong ImportadorPathFind::processaRetorno(const QString& caminho, qlonglong codigo_empresa)
{
    return processa(TipoRetorno::PathFind, caminho, codigo_empresa);
}

qlonglong ImportadorPathFind::processaRetornoMonitorado(const QString& caminho, qlonglong codigo_empresa)
{
    return processa(TipoRetorno::PathFindMonitoramento, caminho, codigo_empresa);
}

qlonglong ImportadorPathFind::processaArquivo(const QString& caminho, qlonglong codigo_empresa)
{
    return monitoramento ? processaRetornoMonitorado(caminho, codigo_empresa)
                         : processaRetorno(caminho, codigo_empresa);
}

} // namespace rot::retorno
