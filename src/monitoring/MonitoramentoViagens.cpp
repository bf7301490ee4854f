#include "monitoring/MonitoramentoViagens.h"

#include "common/Configuracao.h"
#include "common/db/Database.h"
#include "common/Funcoes.h"
#include "common/http/HttpExchange.h"
#include "common/Interacao.h"
#include "monitoring/CamposJson.h"
#include "monitoring/Mascara.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace rot::monitoring
{

namespace
{

const QString kMensagemApi = QStringLiteral(
    "Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros "
    "Comerciais, aba Sistema Monitoramento");
const QString kMensagemLogin
    = QStringLiteral("Atenção, recurso login não parametrizado no Console de Integração");
const QString kAvisoLinha = QStringLiteral(
    "Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro retornado.\r");

QString mensagemRecurso(const QString& recurso, qlonglong api)
{
    return QStringLiteral(
        "Atenção, recurso %1 não parametrizado na API %2, verifique no console de Integração.")
        .arg(recurso)
        .arg(api);
}

// A number field as text, the way the log keys show it ("1234", "0").
QString textoNumero(double v)
{
    return QString::number(v, 'g', 15);
}

// The status a failure is kept and logged with: the service's own when it refused, 999
// when the failure is ours (no answer, an answer that is no JSON object, or a 2xx answer
// the operation does not accept), so a failure is never logged as a concluded exchange.
int statusDaFalha(int status)
{
    return status >= 300 && status <= 599 ? status : 999;
}

// The answer's body read as a JSON object; anything else is a failure.
QJsonObject objetoJson(const QString& texto)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        throw Error(QStringLiteral("A resposta do serviço não é um objeto JSON: %1").arg(texto.left(500)));
    return doc.object();
}

} // namespace

CredenciaisInstalacao CredenciaisInstalacao::lidas()
{
    return { rot::ravexUsuario(), rot::ravexSenha(), rot::trafegusAplicacao() };
}

QString RespostaApi::valor(const QString& chave) const
{
    return getCamposJsonString(texto, chave);
}

bool RespostaApi::sucessoRavex() const
{
    return status == 200
        && valor(QStringLiteral("success")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

MonitoramentoViagens::MonitoramentoViagens(
    Database& db, SaidaLog& saida, Interacao& interacao, CredenciaisInstalacao credenciais)
    : db_(db)
    , saida_(saida)
    , interacao_(interacao)
    , credenciais_(std::move(credenciais))
    , http_(std::make_unique<http::HttpExchange>())
{
}

MonitoramentoViagens::~MonitoramentoViagens() = default;

QDateTime MonitoramentoViagens::agora() const
{
    return relogio ? relogio() : DataHoraServidor(db_);
}

void MonitoramentoViagens::FormShow()
{
    parametros_ = leParametros(db_, vCodigoEmpresa);
    const QString l = layout();
    QVariant id;
    if (l == u"P")
        id = parametros_.idApiPathfind;
    else if (l == u"T")
        id = parametros_.idApiTrafegus;
    else if (l == u"X")
        id = parametros_.idApiRavex;
    vIdApi = id.isNull() ? 0 : id.toLongLong();
    avisaCadaLinha_ = LeConfiguracaoGlobal(db_, QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() == 5860;
    romaneio_ = {};
    if (!(l == u"X" && vForm != u"Faturamento"))
        romaneio_ = leRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
}

void MonitoramentoViagens::releRomaneio()
{
    if (romaneio_.encontrado)
        romaneio_ = leRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
}

// ---------------------------------------------------------------------------------------
// Progress log and integration log

QStringList MonitoramentoViagens::segredos() const
{
    QStringList s = segredosVistos_;
    s << credenciais_.ravexSenha << accessToken << senhaBasica_;
    return s;
}

QString MonitoramentoViagens::mascara(const QString& texto) const
{
    return mascaraLog(texto, segredos());
}

void MonitoramentoViagens::exibirLog(const QString& texto, CorLog cor)
{
    const QString linha = mascara(texto);
    saida_.linha(linha, cor);
    interacao_.processaEventos();
    if (!avisaCadaLinha_)
        avisaCadaLinha_ = LeConfiguracaoGlobal(db_, QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() == 5860;
    if (*avisaCadaLinha_ && !linha.isEmpty())
        interacao_.mensagem(kAvisoLinha + linha, TipoMensagem::Aviso);
}

void MonitoramentoViagens::gravarLogIntegracao(const QString& recurso, int tipo, const QString& legenda,
    const QString& retorno, const QString& envio, const QString& chave, int status, qlonglong api)
{
    gravaLog(db_, { recurso, tipo, legenda, mascara(retorno), mascara(envio), chave, status, api }, agora());
}

qlonglong MonitoramentoViagens::Sequence(const QString& ANome_Sequence)
{
    return ProximoSequencial(db_, ANome_Sequence);
}

// ---------------------------------------------------------------------------------------
// Validation

void MonitoramentoViagens::regraFalha(const QString& rotulo, const QString& legenda, const QString& mensagem)
{
    vStatusCode = 999;
    vRecurso = rotulo;
    vJsonEnvio.clear();
    vIdentificador = legenda;
    exibirLog(mensagem, CorLog::Vermelho);
    vErro = true;
}

bool MonitoramentoViagens::ValidaParametrizacao(qlonglong /*AIdAPI*/, const QString& AIntegracao)
{
    const int s = statusRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    const QString& a = actionButton;
    const QString romaneio = textoNumero(vSequencialRomaneio);
    const QString parametrizacao = QStringLiteral("Parametrização");
    const QString apiNaoEncontrada = QStringLiteral("API não encontrada");
    bool ok = true;
    auto reprova = [&](const QString& rotulo, const QString& legenda, const QString& mensagem) {
        regraFalha(rotulo, legenda, mensagem);
        ok = false;
    };

    if (AIntegracao == u"P") {
        if (parametros_.idApiPathfind.isNull())
            reprova(parametrizacao, apiNaoEncontrada, kMensagemApi);
        else if (s != 3 && a == u"Cancela")
            reprova(QStringLiteral("Validação Romaneio "), QStringLiteral("Viagem não liberada"),
                QStringLiteral("Atenção viagem não liberada!"));
    }
    if (AIntegracao == u"X" && parametros_.idApiRavex.isNull())
        reprova(parametrizacao, apiNaoEncontrada, kMensagemApi);
    if (AIntegracao == u"T") {
        if (parametros_.idApiTrafegus.isNull())
            reprova(parametrizacao, apiNaoEncontrada, kMensagemApi);
        else if (parametros_.codigoPgrPadrao.isNull())
            reprova(parametrizacao, QStringLiteral("Código PGR Padrão não encontrada"),
                QStringLiteral(
                    "Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não "
                    "parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento"));
        const QString rotulo = QStringLiteral("Validação Romaneio Trafegus");
        if (s == 1 && a == u"Envia")
            reprova(rotulo, romaneio, QStringLiteral("Atenção Viagem Agendada, utilize a opção resolve!"));
        if (s == 3 && a == u"Cancela")
            reprova(rotulo, romaneio, QStringLiteral("Atenção, Viagem Cancelada"));
    }
    if (AIntegracao != u"X") {
        const bool p = AIntegracao == u"P";
        const bool t = AIntegracao == u"T";
        const QString rotulo = p ? QStringLiteral("Validação Romaneio Pathfind")
            : t                  ? QStringLiteral("Validação Romaneio Trafegus")
                                 : QStringLiteral("Validação Romaneio");
        if (s == 0 && a == u"Resolve")
            reprova(rotulo, romaneio, QStringLiteral("Atenção, viagem não enviada, utilize o botão Envia"));
        if (s == 3 && (a == u"Envia" || a == u"Resolve") && (p || t))
            reprova(rotulo, romaneio,
                p ? QStringLiteral("Viagem Liberada") : QStringLiteral("Atenção Viagem Cancelada"));
        if (s == 2 && a == u"Envia" && (p || t))
            reprova(rotulo, romaneio,
                p ? QStringLiteral("Viagem em Liberação, utilize a opção Resolve")
                  : QStringLiteral("Atenção Viagem Enviada!"));
    }
    if (AIntegracao == u"P" && ok) {
        const qlonglong r = qlonglong(vSequencialRomaneio);
        const QList<qlonglong> semId = pedidosSemRotaMonitoramento(db_, r);
        if (!semId.isEmpty()) {
            regraFalha(QStringLiteral("Validação Romaneio"), QStringLiteral("Pedido sem id de monitoramento"),
                QStringLiteral("Atenção, pedido %1 não possui id de monitoramento informado ")
                    .arg(semId.first()));
            return false;
        }
        if (poisMonitoramento(db_, r).isEmpty()) {
            // No single order lacks it: the manifest's first order names the manifest.
            const QVariant pedido = primeiroPedidoRomaneio(db_, r);
            regraFalha(QStringLiteral("Validação Romaneio"),
                QStringLiteral("Pedido sem poi de monitoramento"),
                QStringLiteral("Atenção, pedido %1 não possui poi de monitoramento informado ")
                    .arg(pedido.isNull() ? QString() : pedido.toString()));
            return false;
        }
    }
    return ok;
}

// ---------------------------------------------------------------------------------------
// Authentication

bool MonitoramentoViagens::Autenticacao(qlonglong AIdAPI, const QString& ARecurso)
{
    bool resultado = true;
    recursoAtual_ = parametrosIntegracao(db_, AIdAPI, ARecurso);
    const RecursoIntegracao recurso = recursoAtual_.value_or(RecursoIntegracao {});
    if (recursoAtual_) {
        segredosVistos_ << recurso.senha.toString() << recurso.token.toString();
    }
    if (recurso.usuario.isNull() || recurso.senha.isNull()) {
        vStatusCode = 999;
        vRecurso = QStringLiteral("Authenticate");
        vIdentificador = QStringLiteral("Autenticação Pendente");
        exibirLog(kMensagemLogin, CorLog::Vermelho);
        resultado = false;
        vErro = true;
    }
    if (recurso.nomeRecurso != ARecurso.toUpper()) {
        vStatusCode = 999;
        vRecurso = QStringLiteral("Authenticate");
        vIdentificador = QStringLiteral("Recurso Pendente");
        exibirLog(mensagemRecurso(ARecurso, AIdAPI), CorLog::Vermelho);
        resultado = false;
        vErro = true;
    }

    const QString l = layout();
    if (l != u"P" && l != u"X") {
        autenticador_ = Autenticador::Basico;
        usuarioBasico_ = recurso.usuario.toString();
        senhaBasica_ = recurso.senha.toString();
        return resultado;
    }

    const std::optional<ValidadeToken> validade = validaToken(db_, AIdAPI, ARecurso);
    const bool valido = validade && !validade->token.isNull() && !validade->token.toString().isEmpty()
        && validade->validade.isValid() && agora() <= validade->validade;
    if (valido) {
        accessToken = validade->token.toString();
    } else if (!solicitaToken(AIdAPI, ARecurso, recurso)) {
        resultado = false;
    }
    autenticador_ = Autenticador::Portador;
    return resultado;
}

bool MonitoramentoViagens::solicitaToken(
    qlonglong AIdAPI, const QString& ARecurso, const RecursoIntegracao& recurso)
{
    const bool ravex = layout() == u"X";
    http::HttpRequest pedido;
    pedido.method = "POST";
    pedido.url = QUrl(recurso.recurso);
    pedido.timeoutMs = tempoLimiteMs;
    if (ravex) {
        pedido.body = "username=" + QUrl::toPercentEncoding(credenciais_.ravexUsuario)
            + "&password=" + QUrl::toPercentEncoding(credenciais_.ravexSenha) + "&grant_type=password";
        pedido.setHeader("Content-Type", "application/x-www-form-urlencoded");
    } else {
        pedido.body = QJsonDocument(
            QJsonObject { { "operationCode", recurso.operador }, { "userCode", recurso.usuario.toString() },
                { "uuid", recurso.senha.toString() } })
                          .toJson(QJsonDocument::Compact);
        pedido.setHeader("Content-Type", "application/json");
    }
    const QString envio = QString::fromUtf8(pedido.body);
    const QString chave = textoNumero(vSequencialRomaneio);
    std::optional<http::HttpReply> resposta;
    QString texto;
    try {
        if (ravex && (credenciais_.ravexUsuario.isEmpty() || credenciais_.ravexSenha.isEmpty()))
            throw Error(QStringLiteral("login da conta Ravex não configurado nesta instalação "
                                       "(configurações ravex_usuario e ravex_senha)"));
        resposta = http_->executa(pedido);
        texto = QString::fromUtf8(resposta->body);
        const QJsonObject json = objetoJson(texto);
        const QString token
            = json.value(ravex ? QStringLiteral("access_token") : QStringLiteral("token")).toString();
        // No token is no success, whatever the status: the old token stays stored.
        if (token.isEmpty())
            throw Error(QStringLiteral("o serviço não devolveu o token (HTTP %1): %2")
                            .arg(resposta->status)
                            .arg(mascara(texto)));
        accessToken = token;
        segredosVistos_ << token;
        gravaToken(db_, recurso.idApi, token);
        gravarLogIntegracao(ARecurso, Inclusao, QStringLiteral("Atualização Token"), texto, envio, chave,
            resposta->status, AIdAPI);
        return true;
    } catch (const Error& e) {
        vStatusCode = statusDaFalha(resposta ? resposta->status : 0);
        vRecurso = QStringLiteral("Authenticate");
        vJsonEnvio = mascara(envio);
        vIdentificador = QStringLiteral("Validação Token Pendente");
        const QString& motivo = e.message();
        exibirLog(QStringLiteral("Erro ao executar ") + motivo, CorLog::Vermelho);
        vErro = true;
        gravarLogIntegracao(
            ARecurso, Inclusao, QStringLiteral("Atualização Token Falha"), motivo, envio, chave, 999, AIdAPI);
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// The common request shape

RecursoIntegracao MonitoramentoViagens::abreRecurso(
    qlonglong AIdAPI, const QString& ARecurso, const QString& rotulo)
{
    recursoAtual_ = parametrosIntegracao(db_, AIdAPI, ARecurso);
    auto aborta = [&](const QString& legenda, const QString& mensagem) {
        vStatusCode = 999;
        vRecurso = rotulo;
        vJsonEnvio.clear();
        vIdentificador = legenda;
        exibirLog(mensagem, CorLog::Vermelho);
        throw FalhaMonitoramento(mensagem);
    };
    // A missing row is told as such, before its (absent) login.
    if (!recursoAtual_ || recursoAtual_->nomeRecurso != ARecurso.toUpper())
        aborta(QStringLiteral("Recurso Pendente"), mensagemRecurso(ARecurso, AIdAPI));
    segredosVistos_ << recursoAtual_->senha.toString() << recursoAtual_->token.toString();
    if (recursoAtual_->usuario.isNull() || recursoAtual_->senha.isNull())
        aborta(QStringLiteral("Autenticação Pendente"), kMensagemLogin);
    return *recursoAtual_;
}

void MonitoramentoViagens::falha(
    const QString& rotulo, const QString& legenda, const QString& texto, const QString& envio, int status)
{
    vStatusCode = status;
    vRecurso = rotulo;
    vJsonEnvio = mascara(envio);
    vIdentificador = legenda;
    const QString linha = mascara(texto);
    exibirLog(linha, CorLog::Vermelho);
    throw FalhaMonitoramento(linha);
}

RespostaApi MonitoramentoViagens::chamada(qlonglong AIdAPI, const Chamada& c)
{
    if (!c.progresso.isEmpty())
        exibirLog(c.progresso, CorLog::Preto);
    const RecursoIntegracao recurso = abreRecurso(AIdAPI, c.recurso, c.rotulo);

    QString endereco = recurso.recurso;
    for (auto it = c.substituicoes.constBegin(); it != c.substituicoes.constEnd(); ++it)
        endereco.replace(it.key(), QString::fromLatin1(QUrl::toPercentEncoding(it.value())));
    endereco += QString::fromLatin1(QUrl::toPercentEncoding(c.sufixo));

    http::HttpRequest pedido;
    pedido.method = c.metodo;
    pedido.url = QUrl(endereco);
    pedido.timeoutMs = tempoLimiteMs;
    if (layout() == u"T")
        pedido.setHeader("X-App-Trafegus", credenciais_.trafegusAplicacao.toUtf8());
    if (autenticador_ == Autenticador::Basico) {
        pedido.auth = http::HttpAuth::Basic;
        pedido.user = usuarioBasico_;
        pedido.password = senhaBasica_;
    } else if (autenticador_ == Autenticador::Portador) {
        pedido.auth = http::HttpAuth::Bearer;
        pedido.token = accessToken;
    }
    if (c.corpo) {
        pedido.body = c.corpo->isArray() ? QJsonDocument(c.corpo->toArray()).toJson(QJsonDocument::Compact)
                                         : QJsonDocument(c.corpo->toObject()).toJson(QJsonDocument::Compact);
        pedido.setHeader("Content-Type", "application/json");
    } else if (c.corpoVazioJson) {
        pedido.body = "{}";
        pedido.setHeader("Content-Type", "application/json");
    }
    const QString envio = QString::fromUtf8(pedido.body);
    if (layout() == u"T" && credenciais_.trafegusAplicacao.isEmpty())
        falha(c.rotulo, c.legendaFalha,
            c.textoFalha
                + QStringLiteral("código de aplicação Trafegus não configurado nesta instalação "
                                 "(configuração trafegus_aplicacao)"),
            envio, 999);

    RespostaApi resposta;
    try {
        const http::HttpReply r = http_->executa(pedido);
        resposta.status = r.status;
        resposta.texto = QString::fromUtf8(r.body);
        resposta.json = objetoJson(resposta.texto);
    } catch (const Error& e) {
        falha(c.rotulo, c.legendaFalha,
            c.textoFalha + (resposta.texto.isEmpty() ? e.message() : mascara(resposta.texto)), envio,
            statusDaFalha(resposta.status));
    }
    const bool sucesso = c.sucesso ? c.sucesso(resposta) : (resposta.status >= 200 && resposta.status <= 299);
    if (!sucesso)
        falha(c.rotulo, c.legendaFalha, c.textoFalha + mascara(resposta.texto), envio,
            statusDaFalha(resposta.status));
    vStatusCode = resposta.status;
    if (c.aoSucesso)
        c.aoSucesso(resposta);
    if (!c.textoSucesso.isEmpty())
        exibirLog(c.textoSucesso, CorLog::Verde);
    gravarLogIntegracao(
        c.recurso, c.tipo, c.legendaSucesso, resposta.texto, envio, c.chave, resposta.status, AIdAPI);
    return resposta;
}

// ---------------------------------------------------------------------------------------
// Entry points and buttons

bool MonitoramentoViagens::prepara(qlonglong AIdAPI, const QString& AIntegracao)
{
    if (!ValidaParametrizacao(AIdAPI, AIntegracao))
        return false;
    return Autenticacao(AIdAPI, QStringLiteral("Authenticate"));
}

QString MonitoramentoViagens::OperacaoEnvia(qlonglong AIdAPI, const QString& AIntegracao)
{
    vViagemFaturada = false;
    vErro = false;
    ValidaParametrizacao(AIdAPI, AIntegracao);
    if (!vErro)
        Autenticacao(AIdAPI, QStringLiteral("Authenticate"));
    return {};
}

QString MonitoramentoViagens::OperacaoResolve(qlonglong AIdAPI, const QString& AIntegracao)
{
    prepara(AIdAPI, AIntegracao);
    return {};
}

QString MonitoramentoViagens::OperacaoCancela(qlonglong AIdAPI, const QString& AIntegracao)
{
    prepara(AIdAPI, AIntegracao);
    return {};
}

QString MonitoramentoViagens::OperacaoEnviaPedido(qlonglong AIdAPI, const QString& AIntegracao)
{
    prepara(AIdAPI, AIntegracao);
    return {};
}

QString MonitoramentoViagens::OperacaoEnviaCarga(qlonglong AIdAPI, const QString& AIntegracao)
{
    prepara(AIdAPI, AIntegracao);
    return {};
}

QString MonitoramentoViagens::OperacaoRoteirizadorRetorno(qlonglong AIdAPI, const QString& AIntegracao)
{
    prepara(AIdAPI, AIntegracao);
    return {};
}

bool MonitoramentoViagens::executaBotao(
    const QString& acao, bool logaPorRotulo, const std::function<void()>& operacao)
{
    actionButton = acao;
    vRecurso.clear();
    vJsonEnvio.clear();
    vJsonRetorno.clear();
    vIdentificador.clear();
    try {
        operacao();
        return true;
    } catch (const Error& e) {
        vJsonRetorno = mascara(e.message());
        exibirLog(vJsonRetorno, CorLog::Preto);
        const QString recurso
            = logaPorRotulo ? vRecurso : (recursoAtual_ ? recursoAtual_->nomeRecurso : QString());
        gravarLogIntegracao(recurso, Inclusao, vIdentificador, vJsonRetorno, vJsonEnvio,
            textoNumero(vSequencialRomaneio), vStatusCode, vIdApi);
        return false;
    }
}

bool MonitoramentoViagens::btn_EnviaClick()
{
    return executaBotao(QStringLiteral("Envia"), true, [this] { OperacaoEnvia(vIdApi, layout()); });
}

bool MonitoramentoViagens::btnCorrigeClick()
{
    return executaBotao(QStringLiteral("Resolve"), false, [this] { OperacaoResolve(vIdApi, layout()); });
}

bool MonitoramentoViagens::btnCancelaClick()
{
    actionButton = QStringLiteral("Cancela");
    if (!interacao_.confirma(QStringLiteral("Atenção! Confirma o cancelamento?!")))
        return false;
    return executaBotao(QStringLiteral("Cancela"), false, [this] { OperacaoCancela(vIdApi, layout()); });
}

bool MonitoramentoViagens::btnEnviaCargaClick()
{
    return executaBotao(
        QStringLiteral("Envia Carga"), false, [this] { OperacaoEnviaCarga(vIdApi, layout()); });
}

bool MonitoramentoViagens::btnEnviaPedidosClick()
{
    return executaBotao(
        QStringLiteral("Envia Pedido"), false, [this] { OperacaoEnviaPedido(vIdApi, layout()); });
}

bool MonitoramentoViagens::btnProcessaRetornoClick()
{
    return executaBotao(
        QStringLiteral("Processa Retorno"), false, [this] { OperacaoRoteirizadorRetorno(vIdApi, layout()); });
}

} // namespace rot::monitoring
