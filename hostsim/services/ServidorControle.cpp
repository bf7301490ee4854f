#include "ServidorControle.h"

#include "Simulador.h"

#include "TrocaHttp.h"

#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <stdexcept>

namespace servicos
{

namespace
{

QJsonObject emJson(const Requisicao& r)
{
    QJsonObject consulta;
    for (const auto& [nome, valor] : r.consulta) {
        if (!consulta.contains(nome))
            consulta.insert(nome, valor);
    }
    QJsonObject cabecalhos;
    for (const auto& [nome, valor] : r.cabecalhos) {
        const QString n = QString::fromLatin1(nome);
        const QString v = QString::fromUtf8(valor);
        cabecalhos.insert(
            n, cabecalhos.contains(n) ? cabecalhos.value(n).toString() + QStringLiteral(", ") + v : v);
    }
    return { { "metodo", QString::fromLatin1(r.metodo) }, { "caminho", r.caminho }, { "consulta", consulta },
        { "cabecalhos", cabecalhos }, { "corpo", QString::fromUtf8(r.corpo) } };
}

ConfiguracaoModo leModo(const QByteArray& corpo)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(corpo, &erro);
    if (!doc.isObject())
        throw std::runtime_error("corpo não é um objeto JSON");
    const QJsonObject o = doc.object();
    const QString nome = o.value("modo").toString();
    ConfiguracaoModo m;
    if (nome == u"normal") {
        m.modo = Modo::Normal;
    } else if (nome == u"recusar") {
        m.modo = Modo::Recusar;
    } else if (nome == u"lento") {
        m.modo = Modo::Lento;
        m.atrasoMs = o.value("atrasoMs").toInt(-1);
        if (m.atrasoMs < 0)
            throw std::runtime_error("modo lento pede atrasoMs (inteiro, 0 ou mais)");
    } else if (nome == u"lixo") {
        m.modo = Modo::Lixo;
    } else if (nome == u"status") {
        m.modo = Modo::Status;
        m.status = o.value("status").toInt(0);
        if (m.status < 200 || m.status > 599 || !statusConhecido(m.status))
            throw std::runtime_error("modo status pede um status HTTP conhecido (200 a 599)");
    } else {
        throw std::runtime_error("modo desconhecido: use normal, recusar, lento, lixo ou status");
    }
    return m;
}

} // namespace

ServidorControle::ServidorControle(Simulador& simulador, QObject* pai)
    : ServidorLocal(pai)
{
    for (const auto& s : simulador.servidores()) {
        ServidorServico* servidor = s.get();
        const QString nome = servidor->servico().nome();
        rotas_.adiciona("PUT", "/modo/" + nome, [servidor](const Requisicao& r) {
            servidor->defineModo(leModo(r.corpo));
            return Resposta::vazia();
        });
        rotas_.adiciona("GET", "/requisicoes/" + nome, [servidor](const Requisicao&) {
            QJsonArray lista;
            for (const Requisicao& r : servidor->requisicoes())
                lista.append(emJson(r));
            return Resposta::json(200, QJsonDocument(lista).toJson(QJsonDocument::Compact));
        });
        rotas_.adiciona("DELETE", "/requisicoes/" + nome, [servidor](const Requisicao&) {
            servidor->limpaRequisicoes();
            return Resposta::vazia();
        });
        for (const Servico::RotaControle& rota : servidor->servico().rotasControle())
            rotas_.adiciona(rota.metodo, u'/' + nome + rota.padrao, rota.tratador);
    }
    rotas_.adiciona("POST", "/reinicia", [&simulador](const Requisicao&) {
        simulador.reinicia();
        return Resposta::vazia();
    });
}

bool ServidorControle::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Resposta resposta;
    try {
        resposta = rotas_.atende(leRequisicao(request));
    } catch (const std::exception& e) {
        // A refused control call says why; the caller's test fails on it.
        resposta = Resposta::erroJson(400, QString::fromUtf8(e.what()));
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    responde(responder, resposta);
    return true;
}

} // namespace servicos
