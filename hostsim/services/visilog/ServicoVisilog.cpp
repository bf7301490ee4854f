// The Visilog route service, an ASMX SOAP 1.1 service (document/literal, UTF-8, target
// namespace http://tempuri.org/):
//   POST /Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx
//   SOAPAction: "http://tempuri.org/<operation>" for getRotas, deletePedidosLote, getRotasPer
// Every call carries SeacAut, a JSON array with one object (AUT_CONTA, AUT_LOCAL,
// AUT_SENHA, AUT_USUARIO). Known credentials get the scenario's route text ("T" followed by
// the routes' JSON array); unknown ones get "F" and a reason. An envelope with a DTD, an
// unknown operation or a wrong SOAPAction gets a SOAP fault (HTTP 500), as the platform's
// service would.
//
// Scenario: section "visilog" of cenario.json {"usuario": "...", "senha": "..."} (default
// visilog / visilog-demo) and visilog/rotas.json (the JSON array; "[]" when absent).
// Control: PUT /visilog/rotas (body: the result text exactly as the service is to send it,
//          e.g. "T[...]", "[]" or anything else), PUT /visilog/credenciais
//          {"usuario": "...", "senha": "..."}, PUT /visilog/falha (body: a fault string every
//          call then gets; empty body: no fault).
#include "Servico.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <stdexcept>

namespace
{

using namespace servicos;

const QString kNamespace = QStringLiteral("http://tempuri.org/");
const QStringList kOperacoes { QStringLiteral("getRotas"), QStringLiteral("deletePedidosLote"),
    QStringLiteral("getRotasPer") };

QString escapaXml(QString texto)
{
    return texto.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

Resposta envelope(int status, const QString& corpo)
{
    return { status, { { "Content-Type", "text/xml; charset=utf-8" } },
        (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>")
            + corpo + QStringLiteral("</soap:Body></soap:Envelope>"))
            .toUtf8() };
}

Resposta falha(const QString& texto)
{
    return envelope(500,
        QStringLiteral("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>%1</faultstring>"
                       "<detail /></soap:Fault>")
            .arg(escapaXml(texto)));
}

struct Chamada {
    QString operacao;
    QMap<QString, QString> argumentos;
};

// The operation element of the body and its arguments; an error text when the envelope
// is not one this service reads (a DTD is never read).
Chamada leEnvelope(const QByteArray& corpo, QString& erro)
{
    QXmlStreamReader xml(corpo);
    Chamada c;
    int profundidade = 0;
    int nivelOperacao = -1;
    QString argumento;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            erro = QStringLiteral("Envelope com DTD recusado.");
            return {};
        case QXmlStreamReader::StartElement:
            ++profundidade;
            if (nivelOperacao < 0 && xml.namespaceUri() == kNamespace
                && kOperacoes.contains(xml.name().toString())) {
                c.operacao = xml.name().toString();
                nivelOperacao = profundidade;
            } else if (nivelOperacao > 0 && profundidade == nivelOperacao + 1) {
                argumento = xml.name().toString();
                c.argumentos.insert(argumento, QString());
            }
            break;
        case QXmlStreamReader::Characters:
            if (!argumento.isEmpty())
                c.argumentos[argumento] += xml.text().toString();
            break;
        case QXmlStreamReader::EndElement:
            if (profundidade == nivelOperacao + 1)
                argumento.clear();
            --profundidade;
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        erro = QStringLiteral("Envelope inválido: %1").arg(xml.errorString());
    else if (c.operacao.isEmpty())
        erro = QStringLiteral("Operação desconhecida.");
    return c;
}

class ServicoVisilog final : public Servico
{
public:
    ServicoVisilog()
    {
        rota("POST", "/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx",
            [this](const Requisicao& r) { return atende(r); });
        rotaControle("PUT", "/rotas", [this](const Requisicao& r) {
            atual_.rotas = QString::fromUtf8(r.corpo);
            return Resposta::vazia();
        });
        rotaControle("PUT", "/falha", [this](const Requisicao& r) {
            atual_.falha = QString::fromUtf8(r.corpo);
            return Resposta::vazia();
        });
        rotaCredenciais(atual_.usuario, atual_.senha);
    }

    QString nome() const override { return QStringLiteral("visilog"); }
    quint16 portaPadrao() const override { return 18081; }
    QByteArray tipoConteudo() const override { return "text/xml; charset=utf-8"; }

    void carrega(const Cenario& cenario) override
    {
        const QJsonObject secao = cenario.secao(nome());
        inicial_.usuario = secao.value("usuario").toString(inicial_.usuario);
        inicial_.senha = secao.value("senha").toString(inicial_.senha);
        const QString pasta = cenario.pasta(nome());
        if (!pasta.isEmpty()) {
            QFile arquivo(pasta + QStringLiteral("/rotas.json"));
            if (arquivo.exists()) {
                if (!arquivo.open(QIODevice::ReadOnly))
                    throw std::runtime_error(arquivo.errorString().toStdString());
                const QByteArray json = arquivo.readAll();
                QJsonParseError erro;
                if (!QJsonDocument::fromJson(json, &erro).isArray())
                    throw std::runtime_error(QStringLiteral("%1: não é um array JSON (%2)")
                                                 .arg(arquivo.fileName(), erro.errorString())
                                                 .toStdString());
                inicial_.rotas = QStringLiteral("T") + QString::fromUtf8(json).trimmed();
            }
        }
        atual_ = inicial_;
    }

    void reinicia() override { atual_ = inicial_; }

private:
    struct Estado {
        QString usuario = QStringLiteral("visilog");
        QString senha = QStringLiteral("visilog-demo");
        QString rotas = QStringLiteral("T[]");
        QString falha;
    };

    Resposta atende(const Requisicao& r) const
    {
        QString erro;
        const Chamada c = leEnvelope(r.corpo, erro);
        if (!erro.isEmpty())
            return falha(erro);
        QString acao = QString::fromUtf8(r.cabecalho("soapaction")).trimmed();
        if (acao.startsWith(u'"') && acao.endsWith(u'"') && acao.size() >= 2)
            acao = acao.mid(1, acao.size() - 2);
        if (acao != kNamespace + c.operacao)
            return falha(QStringLiteral("Server did not recognize the value of HTTP Header SOAPAction: %1.")
                             .arg(acao));
        if (!atual_.falha.isEmpty())
            return falha(atual_.falha);

        QString resultado;
        if (!credenciaisValidas(c.argumentos.value(QStringLiteral("SeacAut"))))
            resultado = QStringLiteral("FUsuário ou senha inválidos.");
        else if (c.operacao == QLatin1String("deletePedidosLote"))
            resultado = QStringLiteral("T");
        else
            resultado = atual_.rotas;
        return envelope(200,
            QStringLiteral("<%1Response xmlns=\"%2\"><%1Result>%3</%1Result></%1Response>")
                .arg(c.operacao, kNamespace, escapaXml(resultado)));
    }

    bool credenciaisValidas(const QString& seacAut) const
    {
        const QJsonObject aut = QJsonDocument::fromJson(seacAut.toUtf8()).array().at(0).toObject();
        return aut.value("AUT_CONTA").toInt() == 212
            && aut.value("AUT_LOCAL").toString() == QLatin1String("001")
            && aut.value("AUT_USUARIO").toString() == atual_.usuario
            && aut.value("AUT_SENHA").toString() == atual_.senha;
    }

    Estado inicial_;
    Estado atual_;
};

} // namespace

REGISTRA_SERVICO(ServicoVisilog)
