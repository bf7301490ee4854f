// `carga`: the initial loads of "Carga Inicial": the products of chosen family/group
// pairs, chosen vehicles, or the customers of the company's orders of a period, written
// in the company's planner format into its export folder; for a planner fed through the
// trip-monitoring engine the vehicles are sent through it instead.
#include "cli/ComumVerbos.h"
#include "cli/ConexaoCli.h"
#include "cli/MonitoramentoCli.h"
#include "cli/Opcoes.h"
#include "cli/Verbos.h"
#include "common/Error.h"
#include "console/ListasCargaInicial.h"
#include "console/ListasPedidos.h"
#include "export/CargaInicial.h"

#include <QSet>
#include <QTextStream>

namespace rot::cli
{

namespace
{

// "F:G,F:G" as family/group pairs.
QList<std::pair<qlonglong, qlonglong>> pares(const QString& texto, QString& erro)
{
    QList<std::pair<qlonglong, qlonglong>> out;
    for (const QString& parte : texto.split(QLatin1Char(','))) {
        const QStringList fg = parte.trimmed().split(QLatin1Char(':'));
        bool okF = false;
        bool okG = false;
        const qlonglong f = fg.value(0).toLongLong(&okF);
        const qlonglong g = fg.value(1).toLongLong(&okG);
        if (fg.size() != 2 || !okF || !okG) {
            erro = QStringLiteral("--produtos deve listar pares FAMÍLIA:GRUPO separados por vírgula: %1")
                       .arg(texto);
            return {};
        }
        out.append({ f, g });
    }
    return out;
}

} // namespace

int verboCarga(const QStringList& argumentos)
{
    QTextStream err(stderr);

    Opcoes opcoes(argumentos.value(0),
        QStringLiteral("Gera a carga inicial do roteirizador da empresa: produtos de pares família:grupo, "
                       "veículos pelos códigos ou os clientes com pedidos num período."),
        { opcaoEmpresa(),
            { .nome = "produtos",
                .valor = "F:G,...",
                .descricao = "Pares família:grupo de produtos ativos." },
            { .nome = "veiculos", .valor = "N,N,...", .descricao = "Códigos de veículos ativos." },
            { .nome = "clientes", .descricao = "Os clientes com pedidos no período de --de a --ate." },
            { .nome = "de", .valor = "DATA", .descricao = "Início do período dos clientes (AAAA-MM-DD)." },
            { .nome = "ate",
                .valor = "DATA",
                .descricao = "Fim do período dos clientes, incluído (AAAA-MM-DD)." },
            { .nome = "sim", .descricao = "Responde Sim à confirmação de produtos e veículos." },
            opcaoDsn() });

    if (const std::optional<int> saida = leArgumentos(opcoes, argumentos))
        return *saida;
    const auto recusa = [&](const QString& motivo) { return recusaArgumentos(argumentos.value(0), motivo); };
    const int tipos = int(opcoes.tem("produtos")) + int(opcoes.tem("veiculos")) + int(opcoes.tem("clientes"));
    if (tipos != 1)
        return recusa(QStringLiteral("escolha uma carga: --produtos, --veiculos ou --clientes"));
    QString erro;
    std::optional<EmpresaPeriodo> periodo;
    qlonglong empresa = 0;
    if (opcoes.tem("clientes")) {
        if (!opcoes.tem("de") || !opcoes.tem("ate"))
            return recusa(QStringLiteral("--clientes precisa de --de e --ate"));
        periodo = leEmpresaPeriodo(opcoes, erro);
        if (!periodo)
            return recusa(erro);
        empresa = periodo->empresa;
    } else {
        if (opcoes.tem("de") || opcoes.tem("ate"))
            return recusa(QStringLiteral("--de e --ate só valem com --clientes"));
        bool ok = false;
        empresa = opcoes.valor("empresa").toLongLong(&ok);
        if (!ok || empresa <= 0)
            return recusa(
                QStringLiteral("--empresa deve ser um código de empresa: %1").arg(opcoes.valor("empresa")));
    }
    QList<std::pair<qlonglong, qlonglong>> grupos;
    QList<qlonglong> veiculos;
    if (opcoes.tem("produtos") && (grupos = pares(opcoes.valor("produtos"), erro)).isEmpty())
        return recusa(erro);
    if (opcoes.tem("veiculos")
        && (veiculos = numerosDaOpcao(QStringLiteral("veiculos"), opcoes.valor("veiculos"), erro)).isEmpty())
        return recusa(erro);

    const std::unique_ptr<Database> db = abreConexao(opcoes.valor("dsn"), empresa);
    const Result parametros = abreParametros(*db, empresa);
    ParametrosCarga p { empresa, Layout(layoutExportacao(parametros)),
        parametros.rowCount() > 0
            ? parametros.value(0, QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString()
            : QString() };
    // A planner fed through the trip-monitoring engine gets the vehicles one by one, all
    // through one engine, its lines printed as it works.
    std::optional<bool> envioOk;
    p.envioMonitoramento = [&](const LinhasGrade& veiculos) {
        MotorCli motor(*db, empresa);
        envioOk = true;
        for (int i = 0; i < veiculos.quantidade; ++i) {
            motor.motor().vCodigoVeiculo = veiculos.valor(i, QStringLiteral("CODIGO")).toLongLong();
            if (!motor.executa(&monitoring::MonitoramentoViagens::btnEnviaCargaClick))
                envioOk = false;
        }
    };
    InteracaoRoteirizada ui;
    configuraInteracao(ui, opcoes.tem("sim"));
    try {
        ResultadoRemessa r;
        if (periodo) {
            r = cargaClientes(*db, ui, p, periodo->inicio, periodo->fim);
        } else {
            const Result lista = grupos.isEmpty() ? abreVeiculos(*db) : abreProdutos(*db);
            QList<int> linhas;
            QStringList ausentes;
            if (grupos.isEmpty()) {
                for (qlonglong codigo : veiculos) {
                    int achada = -1;
                    for (int i = 0; i < lista.rowCount() && achada < 0; ++i)
                        if (lista.value(i, QStringLiteral("CODIGO")).toLongLong() == codigo)
                            achada = i;
                    achada < 0 ? ausentes.append(QString::number(codigo)) : linhas.append(achada);
                }
            } else {
                for (const auto& [familia, grupo] : grupos) {
                    int achada = -1;
                    for (int i = 0; i < lista.rowCount() && achada < 0; ++i)
                        if (lista.value(i, QStringLiteral("CODIGO_FAMILIA")).toLongLong() == familia
                            && lista.value(i, QStringLiteral("CODIGO_GRUPO")).toLongLong() == grupo)
                            achada = i;
                    achada < 0 ? ausentes.append(QStringLiteral("%1:%2").arg(familia).arg(grupo))
                               : linhas.append(achada);
                }
            }
            if (!ausentes.isEmpty()) {
                err << "Erro: "
                    << (grupos.isEmpty() ? "veículos ativos inexistentes: " : "grupos ativos inexistentes: ")
                    << ausentes.join(QStringLiteral(", ")) << "; nada foi gerado.\n";
                return SaidaFalha;
            }
            const LinhasGrade marcadas = linhasMarcadasDe(lista, linhas);
            r = grupos.isEmpty() ? cargaVeiculos(*db, ui, p, marcadas) : cargaProdutos(*db, ui, p, marcadas);
            if (envioOk) {
                if (!*envioOk)
                    err << "Erro: nem todos os veículos foram enviados; veja as linhas acima.\n";
                return *envioOk ? SaidaOk : SaidaFalha;
            }
        }
        if (!r.sucesso)
            return SaidaFalha;
        return escreveSaida(QStringLiteral("Arquivo gravado: %1\n").arg(r.arquivo));
    } catch (const Abort&) {
        return SaidaFalha;
    }
}

} // namespace rot::cli
