// The NF-e document manager's state-registration query (consulta cadastro):
//   GET /ManagerAPIWeb/nfe/conscad?grupo=G&cnpj=C&CNPJConsCad=X&UF=U
// with the headers grupo and cnpj and HTTP basic authentication. It answers the reply
// registered for (X, U), X exactly as the ERP stores the customer's CNPJ (punctuation
// included: the same digits written otherwise are another document here), or the
// registry's "not a taxpayer in the state" rejection.
//
// Scenario: section "edoc" of cenario.json {"usuario": "...", "senha": "..."} (default
// edoc / edoc-demo) and files edoc/<CNPJ>_<UF>.xml (or .txt), served as they are; <CNPJ>
// is percent-encoded as in the query (a file name holds no "/": 12.345.678%2F0001-95).
// Control: PUT /edoc/cadastro?cnpj=X&uf=U[&atrasoMs=N] (body: the reply, sent N ms late),
//          DELETE /edoc/cadastro,
//          PUT /edoc/credenciais {"usuario": "...", "senha": "..."}.
#include "Servico.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <stdexcept>

namespace
{

using namespace servicos;

// Keeps only the ASCII digits: "12.345.678/0001-95" becomes "12345678000195". An empty result is
// how the callers detect a CNPJ without any digit.
QString digitos(const QString& texto)
{
    QString s;
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            s += c;
    }
    return s;
}

// Key shared by both tables of Estado. The CNPJ goes in untouched and only the state is
// normalised, so "12.345.678/0001-95" with " sp " gives "12.345.678/0001-95_SP". Every insertion
// and lookup must pass through here or the entries will not be found.
QString chave(const QString& cnpj, const QString& uf)
{
    return cnpj + u'_' + uf.trimmed().toUpper();
}

QString escapaXml(QString texto)
{
    // The ampersand has to go first: "a<b" becomes "a&lt;b", while replacing it last would turn
    // that into "a&amp;lt;b".
    return texto.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

// IBGE code of each state, as the registry puts it in cUF.
int codigoUf(const QString& uf)
{
    static const QHash<QString, int> codigos {
        { "RO", 11 },
        { "AC", 12 },
        { "AM", 13 },
        { "RR", 14 },
        { "PA", 15 },
        { "AP", 16 },
        { "TO", 17 },
        { "MA", 21 },
        { "PI", 22 },
        { "CE", 23 },
        { "RN", 24 },
        { "PB", 25 },
        { "PE", 26 },
        { "AL", 27 },
        { "SE", 28 },
        { "BA", 29 },
        { "MG", 31 },
        { "ES", 32 },
        { "RJ", 33 },
        { "SP", 35 },
        { "PR", 41 },
        { "SC", 42 },
        { "RS", 43 },
        { "MS", 50 },
        { "MT", 51 },
        { "GO", 52 },
        { "DF", 53 },
    };
    // Expects the code in upper case and without spaces; anything not in the table gives 0, which
    // then appears in cUF.
    return codigos.value(uf, 0);
}

// Builds the reply for a pair that nobody registered. The CNPJ is reduced to digits here, although
// the lookup used it as written, and the state is escaped because it comes straight from the
// query.
QByteArray naoContribuinte(const QString& cnpj, const QString& uf)
{
    // The offset is fixed at three hours behind UTC whatever the machine's zone, and the ISO text
    // carries it: 12:00 UTC is written as 09:00:00-03:00.
    const QString agora = QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate);
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\">"
        "<infCons><verAplic>SIM-EDOC-1.0</verAplic><cStat>259</cStat>"
        "<xMotivo>Rejeicao: CNPJ da consulta nao cadastrado como contribuinte na UF</xMotivo>"
        "<UF>%1</UF><CNPJ>%2</CNPJ><dhCons>%3</dhCons><cUF>%4</cUF></infCons></retConsCad>")
        .arg(escapaXml(uf), digitos(cnpj), agora)
        .arg(codigoUf(uf))
        .toUtf8();
}

// Rejections and parameter errors also leave through here with status 200, so a client has to read
// the body to tell them from a real reply.
Resposta emXml(const QByteArray& corpo)
{
    return { 200, { { "Content-Type", "text/xml; charset=utf-8" } }, corpo };
}

// Keeps two copies of its state: inicial_, filled only by carrega, and atual_, which the queries
// read and the registrations change. The route handlers capture this, so the object must stay at
// one address for as long as its routes can be called.
class ServicoEdoc final : public Servico
{
public:
    ServicoEdoc()
    {
        rota("GET", "/ManagerAPIWeb/nfe/conscad", [this](const Requisicao& r) { return consulta(r); });

        rotaControle("PUT", "/cadastro", [this](const Requisicao& r) {
            const QString cnpj = r.valorConsulta("cnpj");
            const QString uf = r.valorConsulta("uf");
            // The same digit test is made by consulta, so an entry refused here could never have
            // been asked for.
            if (digitos(cnpj).isEmpty() || uf.trimmed().isEmpty())
                return Resposta::erroJson(400, QStringLiteral("informe cnpj (com dígitos) e uf na consulta"));
            bool ok = true;
            const QString atraso = r.valorConsulta("atrasoMs");
            // An absent delay means 0 and leaves ok true; "abc" or a number too large for int sets
            // it to false and is refused below.
            const int atrasoMs = atraso.isEmpty() ? 0 : atraso.toInt(&ok);
            if (!ok || atrasoMs < 0)
                return Resposta::erroJson(400, QStringLiteral("atrasoMs pede um inteiro, 0 ou mais"));
            atual_.cadastros.insert(chave(cnpj, uf), r.corpo);
            // Written even when it is 0, so registering a pair again without atrasoMs removes the
            // delay of the earlier registration.
            atual_.atrasos.insert(chave(cnpj, uf), atrasoMs);
            return Resposta::vazia();
        });
        // Empties the replies loaded from the scenario too, not just those added by control; they
        // come back with reinicia.
        rotaControle("DELETE", "/cadastro", [this](const Requisicao&) {
            atual_.cadastros.clear();
            atual_.atrasos.clear();
            return Resposta::vazia();
        });
        rotaCredenciais(atual_.usuario, atual_.senha);
    }

    QString nome() const override { return QStringLiteral("edoc"); }
    quint16 portaPadrao() const override { return 18080; }
    // ServidorServico also labels the garbage body with this type.
    QByteArray tipoConteudo() const override { return "text/xml; charset=utf-8"; }

    void carrega(const Cenario& cenario) override
    {
        const QJsonObject secao = cenario.secao(nome());
        // A missing or non-string value keeps the default already in inicial_.
        inicial_.usuario = secao.value("usuario").toString(inicial_.usuario);
        inicial_.senha = secao.value("senha").toString(inicial_.senha);
        const QString pasta = cenario.pasta(nome());
        if (!pasta.isEmpty()) {
            // The part before the state needs at least one digit, the state is two letters in
            // either case, and the extension is lower case. "12.345.678%2F0001-95_SP.xml" fits.
            // Any other file in the folder, such as "leia.txt", stops the loading instead of being
            // skipped.
            static const QRegularExpression nomeArquivo(
                QStringLiteral("^([0-9A-Za-z.%-]*\\d[0-9A-Za-z.%-]*)_([A-Za-z]{2})\\.(xml|txt)$"));
            // The name order settles duplicates, since a later insertion replaces an earlier one:
            // with "1_SP.txt" and "1_SP.xml" the .xml is served.
            for (const QFileInfo& info : QDir(pasta).entryInfoList(QDir::Files, QDir::Name)) {
                const auto m = nomeArquivo.match(info.fileName());
                if (!m.hasMatch())
                    throw std::runtime_error(QStringLiteral("%1: nome fora do padrão <cnpj>_<UF>.xml (o cnpj "
                                                            "como o ERP guarda, codificado como na consulta)")
                                                 .arg(info.filePath())
                                                 .toStdString());
                QFile arquivo(info.filePath());
                if (!arquivo.open(QIODevice::ReadOnly))
                    throw std::runtime_error(
                        QStringLiteral("%1: %2").arg(info.filePath(), arquivo.errorString()).toStdString());
                // Decoding turns "%2F" back into "/", which gives the same key as the decoded
                // value of a query.
                inicial_.cadastros.insert(
                    chave(QUrl::fromPercentEncoding(m.captured(1).toLatin1()), m.captured(2)),
                    arquivo.readAll());
            }
        }
        // Copied only once every file has been read, so an exception above leaves atual_ as it
        // was.
        atual_ = inicial_;
    }

    void reinicia() override { atual_ = inicial_; }

private:
    // The two tables use the same keys, but atrasos has no entry for replies loaded from files; a
    // missing one is read as 0.
    struct Estado {
        QString usuario = QStringLiteral("edoc");
        QString senha = QStringLiteral("edoc-demo");
        QHash<QString, QByteArray> cadastros;
        QHash<QString, int> atrasos; // ms a registered reply is held back
    };

    bool autenticado(const Requisicao& r) const
    {
        const QByteArray cabecalho = r.cabecalho("authorization");
        if (!cabecalho.startsWith("Basic "))
            return false;
        const QByteArray esperado = (atual_.usuario + u':' + atual_.senha).toUtf8();
        // Compares the decoded bytes with the current "user:password" in UTF-8; 6 is the length of
        // "Basic ".
        return QByteArray::fromBase64(cabecalho.mid(6).trimmed()) == esperado;
    }

    // The checks run in a fixed order and the first failure decides the answer: credentials,
    // grupo, cnpj, CNPJConsCad, UF. A request that fails several of them reports just the first.
    Resposta consulta(const Requisicao& r) const
    {
        if (!autenticado(r))
            return { 401,
                { { "Content-Type", "text/plain; charset=utf-8" },
                    { "WWW-Authenticate", "Basic realm=\"ManagerAPIWeb\"" } },
                QStringLiteral("Usuário ou senha inválidos").toUtf8() };
        // Each of the two must come both as a header and in the query; the message is the same
        // whichever is missing.
        for (const char* nome : { "grupo", "cnpj" }) {
            if (r.cabecalho(nome).trimmed().isEmpty()
                || r.valorConsulta(QString::fromLatin1(nome)).trimmed().isEmpty())
                return excecao(QStringLiteral("Parâmetro %1 não informado").arg(QString::fromLatin1(nome)));
        }
        const QString cnpj = r.valorConsulta("CNPJConsCad");
        // chave would normalise the state by itself, but naoContribuinte needs it ready: codigoUf
        // would give 0 for "sp" instead of 35.
        const QString uf = r.valorConsulta("UF").trimmed().toUpper();
        if (digitos(cnpj).isEmpty())
            return excecao(QStringLiteral("Parâmetro CNPJConsCad não informado"));
        if (uf.isEmpty())
            return excecao(QStringLiteral("Parâmetro UF não informado"));
        // Searched with constFind so that a reply registered with an empty body is served empty
        // and not mistaken for a missing one.
        const auto registrada = atual_.cadastros.constFind(chave(cnpj, uf));
        Resposta resposta
            = emXml(registrada != atual_.cadastros.constEnd() ? *registrada : naoContribuinte(cnpj, uf));
        // The delay is only noted in the answer; ServidorServico does the waiting.
        resposta.atrasoMs = atual_.atrasos.value(chave(cnpj, uf));
        return resposta;
    }

    // For an absent UF the body is "EspdManNFeException|Parâmetro UF não informado;", which is not
    // XML although it is labelled so.
    static Resposta excecao(const QString& motivo)
    {
        return emXml(QStringLiteral("EspdManNFeException|%1;").arg(motivo).toUtf8());
    }

    Estado inicial_;
    Estado atual_;
};

} // namespace

REGISTRA_SERVICO(ServicoEdoc)
