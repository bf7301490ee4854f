#pragma once
// Visilog's route service (VisiLog_Rotas_PRO_WS, port VisiLog_Rotas_PRO_WSSoap): three
// operations of texts, called as document/literal SOAP 1.1 in UTF-8 with the SOAP action
// of the service's namespace followed by the operation's name, over the one HTTP layer.
// Transport errors and SOAP faults reach the caller as rot::Error.
#include <memory>
#include <QString>

namespace rot
{
class Result;
namespace http
{
class HttpExchange;
}
} // namespace rot

namespace rot::visilog
{

// The namespace the service declares (ASP.NET's default).
inline constexpr const char* kEspacoNomes = "http://tempuri.org/";

class VisiLog_Rotas_PRO_WSSoap
{
public:
    // `endereco`: the service's address; `wsdl`: the WSDL document's address, when the
    // proxy was obtained in WSDL mode (the service is then reached at the address that
    // document's port names, which is the service's own).
    VisiLog_Rotas_PRO_WSSoap(QString endereco, QString wsdl = {});
    ~VisiLog_Rotas_PRO_WSSoap();

    QString getRotas(const QString& SeacAut, const QString& Lote, const QString& status,
        const QString& codRota, const QString& date);
    QString deletePedidosLote(const QString& SeacAut, const QString& Lote, const QString& Justificativa);
    QString getRotasPer(const QString& SeacAut, const QString& Lote, const QString& status,
        const QString& codRota, const QString& dateI, const QString& dateF);

    const QString& endereco() const { return endereco_; }
    const QString& wsdl() const { return wsdl_; }
    static QString servico() { return QStringLiteral("VisiLog_Rotas_PRO_WS"); }
    static QString porta() { return QStringLiteral("VisiLog_Rotas_PRO_WSSoap"); }
    // A text every message of this proxy masks (the password its calls carry).
    void defineSegredo(const QString& segredo) { segredo_ = segredo; }
    // Longest silence of the service (0: none).
    int tempoLimiteMs = 60000;

private:
    QString chama(const QString& operacao, const QList<std::pair<QString, QString>>& argumentos);

    QString endereco_;
    QString wsdl_;
    QString segredo_;
    std::unique_ptr<http::HttpExchange> http_;
};

// The proxy: with an empty address, the installation's Visilog service (setting
// VISILOG_URL); in WSDL mode its WSDL document is the address followed by "?wsdl".
// Throws rot::Error when no address is set.
std::unique_ptr<VisiLog_Rotas_PRO_WSSoap> GetVisiLog_Rotas_PRO_WSSoap(
    bool usaWsdl = false, const QString& endereco = {});

// SeacAut: [{"AUT_CONTA":212,"AUT_LOCAL":"001","AUT_SENHA":senha,"AUT_USUARIO":usuario}] on
// one line, written by a JSON writer (a quote in a password stays a quote).
QString SeacAut(const QString& senha, const QString& usuario);

// The routes of a period for the company's parameter row (Q_Parametros): getRotasPer
// with the dates as the console's boxes show them (dd/mm/yyyy); a reply beginning with
// "T" loses that flag.
QString BuscaRotasVisilog(const Result& parametros, const QString& dataInicial, const QString& dataFinal,
    const QString& endereco = {});

} // namespace rot::visilog
