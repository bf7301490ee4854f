// Authentication: the token of Ravex and PathFind, kept for 120 minutes after the last
// successful "Authenticate" log entry and dropped when a refresh fails; Trafegus's basic
// login.
#include "monitoring/MotorMonitoramento.h"

#include "common/db/Database.h"
#include "common/http/HttpExchange.h"
#include "monitoring/ConsultasMonitoramento.h"
#include "monitoring/TextosMonitoramento.h"

#include <QJsonDocument>
#include <QUrl>

namespace rot::monitoring
{

using namespace detalhe;

bool MotorMonitoramento::Autenticacao(qlonglong AIdAPI, const QString& ARecurso)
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

bool MotorMonitoramento::solicitaToken(
    qlonglong AIdAPI, const QString& ARecurso, const RecursoIntegracao& recurso)
{
    const bool ravex = layout() == u"X";
    http::HttpRequest pedido;
    pedido.method = "POST";
    pedido.url = QUrl(recurso.recurso);
    pedido.timeoutMs = tempoLimiteMs;
    pedido.bodyCarriesSecret = true; // the account's password, in either form
    if (ravex) {
        pedido.body = "username=" + QUrl::toPercentEncoding(credenciais_.ravexUsuario)
            + "&password=" + QUrl::toPercentEncoding(credenciais_.ravexSenha) + "&grant_type=password";
        pedido.setHeader("Content-Type", "application/x-www-form-urlencoded");
    } else {
        pedido.body = JsonOrdenado::objeto(
            { { "operationCode", recurso.operador }, { "userCode", recurso.usuario.toString() },
                { "uuid", recurso.senha.toString() } })
                          .compacto();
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
        const QJsonObject json = objetoJson(texto, resposta->status);
        const QString token
            = json.value(ravex ? QStringLiteral("access_token") : QStringLiteral("token")).toString();
        // No token is no success, whatever the status.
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
        // The answer, when the service gave one; else what kept it from answering.
        const QString motivo = resposta && !texto.isEmpty() ? mascara(texto) : e.message();
        exibirLog(QStringLiteral("Erro ao executar ") + motivo, CorLog::Vermelho);
        vErro = true;
        // The old token was refused or has run out: keeping it would send a dead token until
        // its window ends, so it goes and the next call asks again.
        accessToken.clear();
        apagaToken(db_, AIdAPI);
        gravarLogIntegracao(
            ARecurso, Inclusao, QStringLiteral("Atualização Token Falha"), motivo, envio, chave, 999, AIdAPI);
        return false;
    }
}

} // namespace rot::monitoring
