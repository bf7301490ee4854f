// `retorno`: "Processar Retorno" of a return file (Roadnet or PathFind, by the company's
// planner) without a window: the run's id when it imported, the inconsistencies when
// it found any, a failure exit code whenever nothing was imported. --ensaio checks and
// writes everything inside the run's transaction and keeps nothing.
#include "cli/ConexaoCli.h"
#include "cli/Opcoes.h"
#include "cli/Verbos.h"
#include "common/InteracaoRoteirizada.h"
#include "console/ListasPedidos.h"
#include "import/ImportadorArquivo.h"

#include <QFileInfo>
#include <QTextStream>

namespace rot::cli {

namespace {

QString linhaInconsistencia(const retorno::Inconsistencia& i)
{
    return QString::number(i.pedido).rightJustified(10) + QStringLiteral("  ") + i.placa.leftJustified(10)
        + QStringLiteral("  ") + QString::number(i.romaneio).rightJustified(10) + QStringLiteral("  ") + i.descricao
        + QLatin1Char('\n');
}

} // namespace

int verboRetorno(const QStringList& argumentos)
{
    QTextStream out(stdout);
    QTextStream err(stderr);

    Opcoes opcoes(argumentos.value(0),
                  QStringLiteral("Processa o arquivo de retorno do roteirizador da empresa (Roadnet ou PathFind): "
                                 "cria os romaneios das rotas e vincula os pedidos. Mostra o número da importação, "
                                 "ou as inconsistências encontradas (e então nada é gravado)."),
                  { { .nome = "empresa", .valor = "N", .descricao = "Código da empresa.", .obrigatoria = true },
                    { .nome = "arquivo", .valor = "CAMINHO", .descricao = "O arquivo de retorno.", .obrigatoria = true },
                    { .nome = "sim", .descricao = "Confirma o processo de retorno (sem ela, nada é feito)." },
                    { .nome = "ensaio",
                      .descricao = "Simula: confere e grava tudo dentro da transação e desfaz no fim; nada fica "
                                   "gravado (dispensa --sim)." },
                    { .nome = "dsn", .valor = "CONNINFO", .descricao = "Conexão do libpq (sem ela, as variáveis PG*)." } });

    const auto recusa = [&](const QString& motivo) {
        err << argumentos.value(0) << ": " << motivo << "\nUse --help para ver as opções.\n";
        return int(SaidaArgumentos);
    };
    if (!opcoes.le(argumentos.mid(1)))
        return recusa(opcoes.erro());
    if (opcoes.ajudaPedida()) {
        out << opcoes.textoAjuda();
        return SaidaOk;
    }
    bool ok = false;
    const qlonglong empresa = opcoes.valor("empresa").toLongLong(&ok);
    if (!ok || empresa <= 0)
        return recusa(QStringLiteral("--empresa deve ser um código de empresa: %1").arg(opcoes.valor("empresa")));
    const QString caminho = opcoes.valor("arquivo");
    if (!QFileInfo(caminho).isFile())
        return recusa(QStringLiteral("--arquivo não é um arquivo: %1").arg(caminho));
    const bool ensaio = opcoes.tem("ensaio");

    InteracaoRoteirizada ui;
    ui.setRespostaPadrao(opcoes.tem("sim") || ensaio ? Resposta::Sim : Resposta::Nao);
    // What the run says goes to standard error; standard output keeps the result alone.
    ui.setEco([&err](const InteracaoRoteirizada::Mensagem& m) {
        if (m.tipo == TipoMensagem::Confirmacao)
            return;
        err << (m.tipo == TipoMensagem::Erro ? QStringLiteral("Erro: ") : QString()) << QString(m.texto).replace(u'\r', u'\n')
            << '\n';
        err.flush();
    });
    if (!ensaio && !ui.confirma(QStringLiteral("Deseja Confirmar o Processo de Retorno?"))) {
        err << "Nada foi feito: confirme o processo de retorno com --sim.\n";
        return SaidaFalha;
    }

    const std::unique_ptr<Database> db = abreConexao(opcoes.valor("dsn"), empresa);
    const std::unique_ptr<retorno::ImportadorArquivoRetorno> importador
        = retorno::importadorDoLayout(*db, ui, abreParametros(*db, empresa));
    if (!importador) {
        err << "Erro: o roteirizador da empresa " << empresa << " não devolve arquivo de retorno "
            << "(ou o seu retorno ainda não está disponível nesta versão).\n";
        return SaidaFalha;
    }
    importador->ensaio = ensaio;
    const qlonglong resultado = importador->processaArquivo(caminho, empresa);
    const retorno::ResultadoImportacao& r = importador->resultado();
    if (resultado > 0) {
        if (ensaio)
            return escreveSaida(QStringLiteral("ensaio: %1 romaneio(s), %2 pedido(s); nada foi gravado\n")
                                    .arg(r.romaneios)
                                    .arg(r.pedidosVinculados));
        return escreveSaida(QString::number(resultado) + QLatin1Char('\n'));
    }
    if (!r.inconsistencias.isEmpty()) {
        QString texto = QStringLiteral("Pedido").rightJustified(10) + QStringLiteral("  ")
            + QStringLiteral("Placa").leftJustified(10) + QStringLiteral("  ") + QStringLiteral("Romaneio").rightJustified(10)
            + QStringLiteral("  Mensagem\n");
        for (const retorno::Inconsistencia& i : r.inconsistencias)
            texto += linhaInconsistencia(i);
        escreveSaida(texto);
    }
    return SaidaFalha;
}

} // namespace rot::cli
