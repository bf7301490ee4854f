#include "import/visilog/VisiLog_Rotas_PRO_WSSoap.h"

#include "common/Configuracao.h"
#include "common/db/Result.h"
#include "common/Error.h"
#include "common/http/HttpExchange.h"
#include "import/visilog/EnvelopeSoap.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rot::visilog
{

VisiLog_Rotas_PRO_WSSoap::VisiLog_Rotas_PRO_WSSoap(QString endereco, QString wsdl)
    : endereco_(std::move(endereco))
    , wsdl_(std::move(wsdl))
    , http_(std::make_unique<http::HttpExchange>())
{
}

VisiLog_Rotas_PRO_WSSoap::~VisiLog_Rotas_PRO_WSSoap() = default;

QString VisiLog_Rotas_PRO_WSSoap::chama(
    const QString& operacao, const QList<std::pair<QString, QString>>& argumentos)
{
    const QString ns = QString::fromLatin1(kEspacoNomes);
    http::HttpRequest pedido;
    pedido.method = "POST";
    pedido.url = QUrl(endereco_);
    pedido.timeoutMs = tempoLimiteMs;
    pedido.setHeader("Content-Type", "text/xml; charset=utf-8");
    pedido.setHeader("SOAPAction", '"' + (ns + operacao).toUtf8() + '"');
    pedido.body = soap::montaEnvelope(ns, operacao, argumentos);
    try {
        // A fault comes with status 500 and its envelope: the envelope says what failed.
        const http::HttpReply resposta = http_->executa(pedido);
        if (!resposta.success() && !resposta.header("Content-Type").contains("xml"))
            http::exigeSucesso(resposta);
        return soap::leResultado(ns, operacao, resposta.body);
    } catch (const Error& e) {
        if (segredo_.isEmpty())
            throw;
        QString texto = e.message();
        texto.replace(segredo_, QStringLiteral("****"));
        throw Error(texto, e.context());
    }
}

QString VisiLog_Rotas_PRO_WSSoap::getRotas(const QString& SeacAut, const QString& Lote, const QString& status,
    const QString& codRota, const QString& date)
{
    return chama(QStringLiteral("getRotas"),
        { { QStringLiteral("SeacAut"), SeacAut }, { QStringLiteral("Lote"), Lote },
            { QStringLiteral("status"), status }, { QStringLiteral("codRota"), codRota },
            { QStringLiteral("date"), date } });
}

QString VisiLog_Rotas_PRO_WSSoap::deletePedidosLote(
    const QString& SeacAut, const QString& Lote, const QString& Justificativa)
{
    return chama(QStringLiteral("deletePedidosLote"),
        { { QStringLiteral("SeacAut"), SeacAut }, { QStringLiteral("Lote"), Lote },
            { QStringLiteral("Justificativa"), Justificativa } });
}

QString VisiLog_Rotas_PRO_WSSoap::getRotasPer(const QString& SeacAut, const QString& Lote,
    const QString& status, const QString& codRota, const QString& dateI, const QString& dateF)
{
    return chama(QStringLiteral("getRotasPer"),
        { { QStringLiteral("SeacAut"), SeacAut }, { QStringLiteral("Lote"), Lote },
            { QStringLiteral("status"), status }, { QStringLiteral("codRota"), codRota },
            { QStringLiteral("dateI"), dateI }, { QStringLiteral("dateF"), dateF } });
}

std::unique_ptr<VisiLog_Rotas_PRO_WSSoap> GetVisiLog_Rotas_PRO_WSSoap(bool usaWsdl, const QString& endereco)
{
    QString servico = endereco.trimmed();
    if (servico.isEmpty())
        servico = configuracao(QStringLiteral("VISILOG_URL")).trimmed();
    if (servico.isEmpty())
        throw Error(QStringLiteral("O endereço do serviço de rotas do Visilog não está configurado "
                                   "(configuração VISILOG_URL da instalação)."),
            QStringLiteral("Visilog"));
    return std::make_unique<VisiLog_Rotas_PRO_WSSoap>(
        servico, usaWsdl ? servico + QStringLiteral("?wsdl") : QString());
}

QString SeacAut(const QString& senha, const QString& usuario)
{
    // QJsonObject keeps its members by name, which is also the order the service expects.
    const QJsonObject aut { { QStringLiteral("AUT_CONTA"), 212 },
        { QStringLiteral("AUT_LOCAL"), QStringLiteral("001") }, { QStringLiteral("AUT_SENHA"), senha },
        { QStringLiteral("AUT_USUARIO"), usuario } };
    return QString::fromUtf8(QJsonDocument(QJsonArray { aut }).toJson(QJsonDocument::Compact));
}

QString BuscaRotasVisilog(
    const Result& parametros, const QString& dataInicial, const QString& dataFinal, const QString& endereco)
{
    const std::unique_ptr<VisiLog_Rotas_PRO_WSSoap> servico = GetVisiLog_Rotas_PRO_WSSoap(false, endereco);
    const QString senha = parametros.rowCount() > 0
        ? parametros.value(0, QStringLiteral("SENHA_WS_VISILOG")).toString()
        : QString();
    const QString usuario = parametros.rowCount() > 0
        ? parametros.value(0, QStringLiteral("USUARIO_WS_VISILOG")).toString()
        : QString();
    servico->defineSegredo(senha);
    const QString resposta
        = servico->getRotasPer(SeacAut(senha, usuario), {}, {}, {}, dataInicial, dataFinal);
    // "T" flags a list: "T[...]" gives "[...]", a lone "T" an empty text.
    return resposta.startsWith(u'T') ? resposta.mid(1) : resposta;
}

} // namespace rot::visilog
