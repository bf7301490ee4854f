#include "monitoring/MotorMonitoramento.h"

#include "common/Configuracao.h"
#include "common/db/Database.h"
#include "common/Funcoes.h"
#include "common/http/HttpExchange.h"
#include "common/http/UrlConsulta.h"
#include "common/Interacao.h"
#include "monitoring/CamposJson.h"
#include "monitoring/Mascara.h"
#include "monitoring/TextosMonitoramento.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace rot::monitoring
{

using namespace detalhe;

CredenciaisInstalacao CredenciaisInstalacao::lidas()
{
    return { rot::ravexUsuario(), rot::ravexSenha(), rot::trafegusAplicacao() };
}

QString RespostaApi::valor(const QString& chave) const
{
    return getCamposJsonString(texto, chave);
}

bool RespostaApi::consultaDecidida() const
{
    return (status >= 200 && status <= 299) || status == 404;
}

bool RespostaApi::sucessoRavex() const
{
    return status == 200
        && valor(QStringLiteral("success")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

MotorMonitoramento::MotorMonitoramento(
    Database& db, SaidaLog& saida, Interacao& interacao, CredenciaisInstalacao credenciais)
    : db_(db)
    , interacao_(interacao)
    , saida_(saida)
    , credenciais_(std::move(credenciais))
    , http_(std::make_unique<http::HttpExchange>())
{
}

MotorMonitoramento::~MotorMonitoramento() = default;

QDateTime MotorMonitoramento::agora() const
{
    return relogio ? relogio() : DataHoraServidor(db_);
}

void MotorMonitoramento::configura(qlonglong empresa)
{
    parametros_ = leParametros(db_, empresa);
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
}

// ---------------------------------------------------------------------------------------
// Progress log and integration log

QStringList MotorMonitoramento::segredos() const
{
    QStringList s = segredosVistos_;
    s << credenciais_.ravexSenha << accessToken << senhaBasica_;
    return s;
}

QString MotorMonitoramento::mascara(const QString& texto) const
{
    return mascaraLog(texto, segredos());
}

void MotorMonitoramento::exibirLog(const QString& texto, CorLog cor)
{
    const QString linha = mascara(texto);
    saida_.linha(linha, cor);
    interacao_.processaEventos();
    if (!avisaCadaLinha_)
        avisaCadaLinha_ = LeConfiguracaoGlobal(db_, QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() == 5860;
    if (*avisaCadaLinha_ && !linha.isEmpty())
        interacao_.mensagem(kAvisoLinha + linha, TipoMensagem::Aviso);
}

void MotorMonitoramento::gravarLogIntegracao(const QString& recurso, int tipo, const QString& legenda,
    const QString& retorno, const QString& envio, const QString& chave, int status, qlonglong api)
{
    gravaLog(db_, { recurso, tipo, legenda, mascara(retorno), mascara(envio), chave, status, api }, agora());
}

qlonglong MotorMonitoramento::Sequence(const QString& ANome_Sequence)
{
    return ProximoSequencial(db_, ANome_Sequence);
}

// ---------------------------------------------------------------------------------------
// The common request shape

RecursoIntegracao MotorMonitoramento::abreRecurso(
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

void MotorMonitoramento::falha(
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

void MotorMonitoramento::regraFalha(const QString& rotulo, const QString& legenda, const QString& mensagem)
{
    vStatusCode = 999;
    vRecurso = rotulo;
    vJsonEnvio.clear();
    vIdentificador = legenda;
    exibirLog(mensagem, CorLog::Vermelho);
    vErro = true;
}

bool MotorMonitoramento::executaBotao(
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

RespostaApi MotorMonitoramento::chamada(qlonglong AIdAPI, const Chamada& c)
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
    pedido.url = c.consulta.isEmpty() ? QUrl(endereco) : http::montaUrl(endereco, c.consulta);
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
        pedido.body = c.corpo->compacto();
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
        http::HttpReply r = http_->executa(pedido);
        // A token refused before its time (revoked, or replaced from another workstation):
        // asked for again once, and the request repeated with it; a second refusal fails
        // with its status.
        if (r.status == 401 && autenticador_ == Autenticador::Portador) {
            const std::optional<RecursoIntegracao> recursoDaChamada = recursoAtual_;
            accessToken.clear();
            apagaToken(db_, AIdAPI);
            const bool renovado = Autenticacao(AIdAPI, QStringLiteral("Authenticate"));
            recursoAtual_ = recursoDaChamada;
            if (renovado) {
                pedido.token = accessToken;
                r = http_->executa(pedido);
            }
        }
        resposta.status = r.status;
        resposta.texto = QString::fromUtf8(r.body);
        resposta.json = objetoJson(resposta.texto, resposta.status);
    } catch (const Error& e) {
        // A 2xx answer that is no JSON is shown as it came; any other status is named, as
        // its body alone (often empty or a server's page) would not say what happened.
        const bool doServico = resposta.status >= 200 && resposta.status <= 299 && !resposta.texto.isEmpty();
        falha(c.rotulo, c.legendaFalha,
            c.textoFalha + mascara(doServico ? resposta.texto : e.message()) + c.fimFalha, envio,
            statusDaFalha(resposta.status));
    }
    const bool sucesso = c.sucesso ? c.sucesso(resposta) : (resposta.status >= 200 && resposta.status <= 299);
    if (!sucesso)
        falha(c.rotulo, c.legendaFalha, c.textoFalha + mascara(resposta.texto) + c.fimFalha, envio,
            statusDaFalha(resposta.status));
    vStatusCode = resposta.status;
    if (c.aoSucesso)
        c.aoSucesso(resposta);
    if (!c.textoSucesso.isEmpty())
        exibirLog(c.textoSucesso, CorLog::Verde);
    if (c.registraLog)
        gravarLogIntegracao(
            c.recurso, c.tipo, c.legendaSucesso, resposta.texto, envio, c.chave, resposta.status, AIdAPI);
    return resposta;
}

} // namespace rot::monitoring
