#include "support/servicos/SimuladorServicos.h"

#include "CaminhosTeste.h"
#include "common/Error.h"
#include "common/http/HttpExchange.h"
#include "common/http/UrlConsulta.h"

#include <csignal>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>
#include <sys/prctl.h>

namespace rot::test
{

namespace
{

constexpr int kEsperaMs = 10000;

} // namespace

SimuladorServicos::SimuladorServicos(const QString& cenario)
    : processo_(std::make_unique<QProcess>())
{
    QStringList argumentos { QStringLiteral("--portas-livres") };
    if (!cenario.isEmpty())
        argumentos << QStringLiteral("--cenario") << cenario;
    // The program ends with the test process, even when that one crashes.
    processo_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    processo_->start(QStringLiteral(ROT_NORAX_SERVICOS), argumentos);

    bool pronto = false;
    QElapsedTimer relogio;
    relogio.start();
    if (!processo_->waitForStarted(kEsperaMs))
        erro_ = QStringLiteral("norax-servicos did not start: %1").arg(processo_->errorString());
    while (erro_.isEmpty() && !pronto) {
        while (processo_->canReadLine()) {
            const QString linha = QString::fromUtf8(processo_->readLine()).trimmed();
            if (linha == u"pronto") {
                pronto = true;
                break;
            }
            const QString nome = linha.section(u' ', 0, 0);
            const QString base = linha.section(u' ', 1);
            if (!nome.isEmpty() && base.startsWith(u"http://"))
                bases_.insert(nome, base);
        }
        if (pronto)
            break;
        const qint64 resta = kEsperaMs - relogio.elapsed();
        if (processo_->state() == QProcess::NotRunning)
            erro_ = QStringLiteral("norax-servicos ended (exit code %1) before saying \"pronto\"")
                        .arg(processo_->exitCode());
        else if (resta <= 0)
            erro_ = QStringLiteral("norax-servicos did not say \"pronto\" within %1 s").arg(kEsperaMs / 1000);
        else
            processo_->waitForReadyRead(int(resta));
    }
    if (!erro_.isEmpty()) {
        processo_->kill();
        processo_->waitForFinished(kEsperaMs);
        const QString saidaErro = QString::fromLocal8Bit(processo_->readAllStandardError()).trimmed();
        if (!saidaErro.isEmpty())
            erro_ += QStringLiteral("; stderr: ") + saidaErro;
    }
}

SimuladorServicos::~SimuladorServicos()
{
    if (processo_->state() == QProcess::NotRunning)
        return;
    processo_->terminate();
    if (!processo_->waitForFinished(5000)) {
        processo_->kill();
        processo_->waitForFinished(5000);
    }
}

QString SimuladorServicos::base(const QString& servico) const
{
    return bases_.value(servico);
}

quint16 SimuladorServicos::porta(const QString& servico) const
{
    return quint16(QUrl(base(servico)).port(0));
}

QByteArray SimuladorServicos::controle(const QByteArray& metodo, const QString& caminho,
    const QByteArray& corpo, const QList<std::pair<QString, QString>>& consulta) const
{
    if (!ok())
        throw Error(QStringLiteral("norax-servicos is not running: %1").arg(erro_));
    http::HttpRequest r;
    r.method = metodo;
    r.url = http::montaUrl(base(QStringLiteral("controle")) + caminho, consulta);
    r.body = corpo;
    r.timeoutMs = kEsperaMs;
    if (!corpo.isEmpty())
        r.setHeader("Content-Type", "application/json; charset=utf-8");
    const http::HttpReply resposta = http::executa(r);
    if (!resposta.success())
        throw Error(QStringLiteral("control call %1 %2 refused: HTTP %3 %4")
                        .arg(QString::fromLatin1(metodo), caminho)
                        .arg(resposta.status)
                        .arg(QString::fromUtf8(resposta.body)));
    return resposta.body;
}

void SimuladorServicos::defineCadastroEdoc(
    const QString& cnpj, const QString& uf, const QByteArray& resposta, int atrasoMs)
{
    controle("PUT", QStringLiteral("/edoc/cadastro"), resposta,
        { { "cnpj", cnpj }, { "uf", uf }, { "atrasoMs", QString::number(atrasoMs) } });
}

void SimuladorServicos::defineCredenciaisEdoc(const QString& usuario, const QString& senha)
{
    controle("PUT", QStringLiteral("/edoc/credenciais"),
        QJsonDocument(QJsonObject { { "usuario", usuario }, { "senha", senha } })
            .toJson(QJsonDocument::Compact));
}

void SimuladorServicos::defineRotasVisilog(const QByteArray& resultado)
{
    controle("PUT", QStringLiteral("/visilog/rotas"), resultado);
}

void SimuladorServicos::defineCredenciaisVisilog(const QString& usuario, const QString& senha)
{
    controle("PUT", QStringLiteral("/visilog/credenciais"),
        QJsonDocument(QJsonObject { { "usuario", usuario }, { "senha", senha } })
            .toJson(QJsonDocument::Compact));
}

void SimuladorServicos::defineFalhaVisilog(const QString& falha)
{
    controle("PUT", QStringLiteral("/visilog/falha"), falha.toUtf8());
}

void SimuladorServicos::defineRespostaMonitoramento(const QString& servico, const QByteArray& metodo,
    const QString& caminho, int status, const QByteArray& corpo)
{
    QJsonObject resposta { { "metodo", QString::fromLatin1(metodo) }, { "caminho", caminho },
        { "status", status } };
    const QJsonDocument json = QJsonDocument::fromJson(corpo);
    if (json.isObject())
        resposta.insert("corpo", json.object());
    else if (json.isArray())
        resposta.insert("corpo", json.array());
    else
        resposta.insert("corpo", QString::fromUtf8(corpo));
    controle("PUT", u'/' + servico + QStringLiteral("/resposta"),
        QJsonDocument(resposta).toJson(QJsonDocument::Compact));
}

void SimuladorServicos::limpaRespostasMonitoramento(const QString& servico)
{
    controle("DELETE", u'/' + servico + QStringLiteral("/resposta"));
}

void SimuladorServicos::defineCredenciaisRavex(const QString& usuario, const QString& senha)
{
    controle("PUT", QStringLiteral("/ravex/credenciais"),
        QJsonDocument(QJsonObject { { "usuario", usuario }, { "senha", senha } })
            .toJson(QJsonDocument::Compact));
}

void SimuladorServicos::defineCredenciaisPathfind(
    const QString& operador, const QString& usuario, const QString& uuid)
{
    controle("PUT", QStringLiteral("/pathfind/credenciais"),
        QJsonDocument(
            QJsonObject { { "operationCode", operador }, { "userCode", usuario }, { "uuid", uuid } })
            .toJson(QJsonDocument::Compact));
}

void SimuladorServicos::defineCredenciaisTrafegus(
    const QString& usuario, const QString& senha, const QString& aplicacao)
{
    controle("PUT", QStringLiteral("/trafegus/credenciais"),
        QJsonDocument(QJsonObject { { "usuario", usuario }, { "senha", senha }, { "aplicacao", aplicacao } })
            .toJson(QJsonDocument::Compact));
}

void SimuladorServicos::defineModo(const QString& servico, Modo modo, int valor)
{
    QJsonObject corpo;
    switch (modo) {
    case Modo::Normal:
        corpo.insert("modo", "normal");
        break;
    case Modo::Recusar:
        corpo.insert("modo", "recusar");
        break;
    case Modo::Lento:
        corpo.insert("modo", "lento");
        corpo.insert("atrasoMs", valor);
        break;
    case Modo::Lixo:
        corpo.insert("modo", "lixo");
        break;
    case Modo::Status:
        corpo.insert("modo", "status");
        corpo.insert("status", valor);
        break;
    }
    controle("PUT", QStringLiteral("/modo/") + servico, QJsonDocument(corpo).toJson(QJsonDocument::Compact));
}

QList<SimuladorServicos::Requisicao> SimuladorServicos::requisicoes(const QString& servico) const
{
    const QByteArray json = controle("GET", QStringLiteral("/requisicoes/") + servico);
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isArray())
        throw Error(QStringLiteral("request log of %1 is not a JSON array: %2")
                        .arg(servico, QString::fromUtf8(json)));
    QList<Requisicao> lista;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        Requisicao r;
        r.metodo = o.value("metodo").toString().toLatin1();
        r.caminho = o.value("caminho").toString();
        const QJsonObject consulta = o.value("consulta").toObject();
        for (auto it = consulta.begin(); it != consulta.end(); ++it)
            r.consulta.insert(it.key(), it.value().toString());
        const QJsonObject cabecalhos = o.value("cabecalhos").toObject();
        for (auto it = cabecalhos.begin(); it != cabecalhos.end(); ++it)
            r.cabecalhos.insert(it.key().toLatin1(), it.value().toString().toUtf8());
        r.corpo = o.value("corpo").toString().toUtf8();
        lista << r;
    }
    return lista;
}

void SimuladorServicos::limpaRequisicoes(const QString& servico)
{
    controle("DELETE", QStringLiteral("/requisicoes/") + servico);
}

void SimuladorServicos::reinicia()
{
    controle("POST", QStringLiteral("/reinicia"));
}

} // namespace rot::test
