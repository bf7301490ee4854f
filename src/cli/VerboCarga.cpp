// `carga`: the initial loads of "Carga Inicial": the products of chosen family/group
// pairs, chosen vehicles, or the customers of the company's orders of a period, written
// in the company's planner format into its export folder; for a planner fed through the
// trip-monitoring engine the vehicles are sent through it instead.
#include "cli/ComumVerbos.h"
#include "cli/Listagem.h"
#include "cli/MonitoramentoCli.h"
#include "cli/Saida.h"
#include "cli/Verbos.h"
#include "common/Error.h"
#include "console/ColunasConsole.h"
#include "console/ListasCargaInicial.h"
#include "console/ListasPedidos.h"
#include "export/CargaInicial.h"

#include <QTextStream>

namespace rot::cli
{

namespace
{

using Grupos = QList<std::pair<qlonglong, qlonglong>>;

// --produtos "F:G,F:G" as family/group pairs; empty when not given, or when a pair is not one.
Grupos pares(const Opcoes& opcoes)
{
    if (!opcoes.tem("produtos"))
        return {};
    const QString texto = opcoes.valor("produtos");
    Grupos out;
    for (const QString& parte : texto.split(QLatin1Char(','))) {
        const QStringList fg = parte.trimmed().split(QLatin1Char(':'));
        bool okF = false;
        bool okG = false;
        const qlonglong f = fg.value(0).toLongLong(&okF);
        const qlonglong g = fg.value(1).toLongLong(&okG);
        if (fg.size() != 2 || !okF || !okG)
            return {};
        out.append({ f, g });
    }
    return out;
}

// The loads the window offers this planner: none without the "Carga Inicial" page, the
// vehicles alone where it shows only them, else the tabs it leaves on entering the page.
AbasCargaInicial cargasDaJanela(const Layout& layout)
{
    if (!layout.exibeCargaInicial())
        return { .produtos = false, .veiculos = false, .clientes = false };
    if (layout.ajustesExibicao().somenteVeiculos)
        return { .produtos = false, .veiculos = true, .clientes = false };
    return layout.abasAoEntrarCargaInicial();
}

QString nomesCargas(const AbasCargaInicial& abas)
{
    QStringList nomes;
    if (abas.produtos)
        nomes << QStringLiteral("--produtos");
    if (abas.veiculos)
        nomes << QStringLiteral("--veiculos");
    if (abas.clientes)
        nomes << QStringLiteral("--clientes");
    return nomes.isEmpty() ? QStringLiteral("nenhuma") : nomes.join(QStringLiteral(", "));
}

} // namespace

Recusa confereAntesCarga(const Opcoes& opcoes)
{
    if (int(opcoes.tem("produtos")) + int(opcoes.tem("veiculos")) + int(opcoes.tem("clientes"))
            + int(opcoes.tem("grupos"))
        != 1)
        return QStringLiteral("escolha uma carga: --produtos, --veiculos ou --clientes (ou --grupos para "
                              "listar as famílias e grupos)");
    // The period belongs to the customers' load alone.
    if (opcoes.tem("clientes")) {
        if (!opcoes.tem("de") || !opcoes.tem("ate"))
            return QStringLiteral("--clientes precisa de --de e --ate");
    } else if (opcoes.tem("de") || opcoes.tem("ate")) {
        return QStringLiteral("--de e --ate só valem com --clientes");
    }
    return std::nullopt;
}

Recusa confereCarga(const Opcoes& opcoes)
{
    if (opcoes.tem("produtos") && pares(opcoes).isEmpty())
        return QStringLiteral("--produtos deve listar pares FAMÍLIA:GRUPO separados por vírgula: %1")
            .arg(opcoes.valor("produtos"));
    if (const Recusa r = confereFormato(opcoes))
        return r;
    return confereNumeros(opcoes, QStringLiteral("veiculos"));
}

int verboCarga(const ContextoVerbo& c)
{
    QTextStream& err = c.erros;
    Database& db = c.db;
    const qlonglong empresa = c.empresa;
    const Grupos grupos = pares(c.opcoes);
    const QList<qlonglong> veiculos = numerosDaOpcao(c.opcoes, QStringLiteral("veiculos"));

    // The family/group pairs --produtos accepts, as the "Produtos" tab lists them.
    if (c.opcoes.tem("grupos"))
        return escreveListagem(c.opcoes, abreProdutos(db), colunasProdutos(),
            { QStringLiteral("família/grupo"), QStringLiteral("famílias/grupos") });

    const Result parametros = abreParametros(db, empresa);
    ParametrosCarga p { empresa, Layout(layoutExportacao(parametros)),
        parametros.rowCount() > 0
            ? parametros.value(0, QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString()
            : QString() };
    // Only what the window offers this company's planner.
    const AbasCargaInicial oferecidas = cargasDaJanela(p.layout);
    const bool oferecida = c.opcoes.tem("produtos") ? oferecidas.produtos
        : c.opcoes.tem("veiculos")                  ? oferecidas.veiculos
                                                    : oferecidas.clientes;
    if (!oferecida) {
        err << "Erro: a janela não oferece esta carga inicial ao roteirizador da empresa " << empresa
            << "; cargas oferecidas: " << nomesCargas(oferecidas) << ". Nada foi gerado.\n";
        return SaidaFalha;
    }
    // A planner fed through the trip-monitoring engine gets the vehicles one by one, all
    // through one engine, its lines printed as it works.
    std::optional<bool> envioOk;
    p.envioMonitoramento = [&](const LinhasGrade& veiculos) {
        MotorCli motor(db, empresa);
        envioOk = true;
        for (int i = 0; i < veiculos.quantidade; ++i) {
            motor.motor().vCodigoVeiculo = veiculos.valor(i, QStringLiteral("CODIGO")).toLongLong();
            if (!motor.executa(&monitoring::MonitoramentoViagens::btnEnviaCargaClick))
                envioOk = false;
        }
    };
    InteracaoRoteirizada ui;
    configuraInteracao(ui, c.opcoes.tem("sim"));
    try {
        ResultadoRemessa r;
        if (c.periodo) {
            r = cargaClientes(db, ui, p, c.periodo->inicio, c.periodo->fim);
        } else {
            const Result lista = grupos.isEmpty() ? abreVeiculos(db) : abreProdutos(db);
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
            r = grupos.isEmpty() ? cargaVeiculos(db, ui, p, marcadas) : cargaProdutos(db, ui, p, marcadas);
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
