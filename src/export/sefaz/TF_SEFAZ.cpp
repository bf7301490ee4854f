#include "export/sefaz/TF_SEFAZ.h"

#include "common/Configuracao.h"
#include "common/db/Database.h"
#include "common/db/Params.h"
#include "common/Error.h"
#include "common/Funcoes.h"
#include "common/http/HttpExchange.h"
#include "common/http/TrocasSimultaneas.h"
#include "common/http/UrlConsulta.h"
#include "common/Texto.h"

#include <QRegularExpression>

namespace rot::sefaz
{

namespace
{

constexpr qsizetype kMaiorRespostaEmCache = 4000;

// The registry's return codes (cStat) of the registration query that answer for the
// consulted document, from the NF-e return-code table: 111 and 112 carry one or several
// registrations; 259, 261 and 264 say the CNPJ, the IE or the CPF of the query "não
// cadastrado como contribuinte na UF" (not a taxpayer in the state). Every other status
// says nothing of the customer: 108/109 the service is paused, 257, 258, 262, 263, 265
// and the like refuse the request, 999 is an uncatalogued error.
bool naoContribuinte(const QString& situacao)
{
    return situacao == QLatin1String("259") || situacao == QLatin1String("261")
        || situacao == QLatin1String("264");
}

bool respondeSobreOCliente(const QString& situacao)
{
    return situacao == QLatin1String("111") || situacao == QLatin1String("112") || naoContribuinte(situacao);
}

// Only answers are kept or reused: a paused service must be asked again, not in a day.
bool respostaQueSeGuarda(const QString& texto)
{
    return respondeSobreOCliente(GetValueTag(QStringLiteral("cStat"), texto));
}

// The document manager answers in UTF-8 unless it says otherwise.
QString textoDaResposta(const http::HttpReply& resposta)
{
    const QByteArray tipo = resposta.header("Content-Type").toLower();
    if (tipo.contains("charset=iso-8859-1") || tipo.contains("charset=windows-1252"))
        return QString::fromLatin1(resposta.body);
    return QString::fromUtf8(resposta.body);
}

bool ehExcecao(const QString& texto)
{
    return FindString(texto, QStringLiteral("EXCEPTION"))
        || FindString(texto, QStringLiteral("EspdManNFeException"));
}

QString motivoDaExcecao(QString texto)
{
    // The longer word first: removing "EXCEPTION" first would leave "EspdManNFe" behind.
    texto.remove(QStringLiteral("EspdManNFeException"), Qt::CaseInsensitive);
    texto.remove(QStringLiteral("EXCEPTION"), Qt::CaseInsensitive);
    texto.remove(QLatin1Char('|'));
    texto.remove(QLatin1Char(';'));
    return texto.trimmed();
}

// A whole-number setting; an empty or unreadable value keeps the default.
int numeroConfigurado(const char* nome, int padrao)
{
    bool ok = false;
    const int valor = configuracao(QString::fromLatin1(nome)).trimmed().toInt(&ok);
    return ok && valor >= 0 ? valor : padrao;
}

} // namespace

QString cnpjDaConsulta(const QString& cnpj)
{
    return SoNumeros(cnpj);
}

QString ufDaConsulta(const QString& uf)
{
    return uf.trimmed().toUpper();
}

TF_SEFAZ::TF_SEFAZ(Database& db)
    : simultaneas(std::max(1, numeroConfigurado("sefaz_simultaneas", 6)))
    , tempoTotalMs(numeroConfigurado("sefaz_tempo_total", 300) * 1000)
    , db_(db)
    , http_(std::make_unique<http::HttpExchange>())
{
}

TF_SEFAZ::~TF_SEFAZ() = default;

void TF_SEFAZ::progresso(const QString& texto)
{
    LProgresso = texto;
    if (aoProgredir)
        aoProgredir(texto);
}

int TF_SEFAZ::ConsultaCNPJ(const QString& cnpj, const QString& uf, qlonglong /*empresa*/)
{
    return ConsultaCNPJ(cnpj, uf, obtemResposta(cnpj, ufDaConsulta(uf)));
}

int TF_SEFAZ::ConsultaCNPJ(const QString& cnpj, const QString& uf, const RespostaEDoc& resposta)
{
    progresso(QStringLiteral("Incializando variáveis de ambiente"));
    XMLCadastro.Inicializa();
    progresso(QStringLiteral("Manager eDoc Consultando Sefaz"));

    bool consultou = false;
    try {
        consultou = interpretaCadastro(resposta, cnpjDaConsulta(cnpj), ufDaConsulta(uf), XMLCadastro);
        progresso(QStringLiteral("Analisando retorno"));
        progresso(
            QStringLiteral("Retorno: %1 - %2").arg(XMLCadastro.SituacaoRetorno, XMLCadastro.MotivoRetorno));
    } catch (const Error& e) {
        XMLCadastro.SituacaoRetorno.clear();
        XMLCadastro.MotivoRetorno = e.message();
        progresso(QStringLiteral("Conexão com eDoc falhou"));
    }
    if (!consultou)
        return NaoConsultado;

    const QString& situacao = XMLCadastro.SituacaoRetorno;
    if (situacao == QLatin1String("111")) {
        if (!XMLCadastro.CEP.isEmpty())
            XMLCadastro.CEP.insert(qMin<qsizetype>(5, XMLCadastro.CEP.size()), QLatin1Char('-'));
        return XMLCadastro.SituacaoCadastro == QLatin1String("1") ? Habilitado : NaoHabilitado;
    }
    if (situacao == QLatin1String("112")) {
        // Several registrations: any enabled one clears the customer; the customer's own
        // registration not enabled blocks it; other registrations not enabled block only
        // when no enabled one turns up.
        const QString inscricao = inscricaoDoCliente(cnpj);
        bool naoHabilitado = false;
        for (const QString& bloco : blocosInfCad(XMLCadastro.XML)) {
            TXMLCadastro registro;
            preencheRegistro(bloco, registro, [this](const QString& codigo, const QString& estado) {
                return cidadePorIbge(codigo, estado);
            });
            if (registro.SituacaoCadastro == QLatin1String("1"))
                return Habilitado;
            if (SoNumeros(registro.IE) == inscricao)
                return NaoHabilitado;
            naoHabilitado = true;
        }
        return naoHabilitado ? NaoHabilitado : Habilitado;
    }
    return naoContribuinte(situacao) ? Isento : NaoConsultado;
}

bool TF_SEFAZ::ConsultaCadastroEDoc(const QString& cnpj, const QString& uf, TXMLCadastro& cadastro)
{
    const QString estado = ufDaConsulta(uf);
    return interpretaCadastro(obtemResposta(cnpj, estado), cnpjDaConsulta(cnpj), estado, cadastro);
}

RespostaEDoc TF_SEFAZ::obtemResposta(const QString& documento, const QString& uf)
{
    try {
        if (!parametros())
            return { std::nullopt, QStringLiteral("Parametros NFE não configurado para a empresa") };
        const QString texto = respostaEmCache(cnpjDaConsulta(documento), uf);
        if (!texto.isEmpty())
            return { texto, {}, false };
        return respostaDaTroca({ 0, http_->executa(requisicaoCadastro(documento, uf)), {} });
    } catch (const Error& e) {
        return { std::nullopt, e.message() };
    }
}

bool TF_SEFAZ::interpretaCadastro(
    const RespostaEDoc& resposta, const QString& cnpj, const QString& uf, TXMLCadastro& cadastro)
{
    if (!resposta.texto) {
        cadastro.SituacaoRetorno.clear();
        cadastro.MotivoRetorno = resposta.falha;
        return false;
    }
    const QString& texto = *resposta.texto;
    try {
        if (resposta.daRede && respostaGuardavel(texto))
            guardaEmCache(cnpj, uf, texto);
        cadastro.XML = texto;

        if (ehExcecao(texto)) {
            cadastro.MotivoRetorno = motivoDaExcecao(texto);
            return false;
        }
        cadastro.SituacaoRetorno = GetValueTag(QStringLiteral("cStat"), texto);
        cadastro.MotivoRetorno = GetValueTag(QStringLiteral("xMotivo"), texto);
        if (cadastro.SituacaoRetorno.isEmpty()) {
            // Not an answer of the registry at all (an error page, an empty body).
            cadastro.MotivoRetorno
                = QStringLiteral("O Manager eDoc respondeu sem a situação da consulta (cStat).");
            return false;
        }
        preencheRegistro(GetValueTag(QStringLiteral("infCad"), texto), cadastro,
            [this](const QString& codigo, const QString& e) { return cidadePorIbge(codigo, e); });
        return true;
    } catch (const Error& e) {
        cadastro.SituacaoRetorno.clear();
        cadastro.MotivoRetorno = e.message();
        return false;
    }
}

bool TF_SEFAZ::temParametros()
{
    return parametros().has_value();
}

http::HttpRequest TF_SEFAZ::requisicaoCadastro(const QString& documento, const QString& uf)
{
    const ParametrosEDoc& edoc = *parametros();
    http::HttpRequest pedido;
    pedido.url = http::montaUrl(edoc.base + QStringLiteral("/ManagerAPIWeb/nfe/conscad"),
        { { QStringLiteral("grupo"), edoc.grupo }, { QStringLiteral("cnpj"), edoc.cnpjEmpresa },
            { QStringLiteral("CNPJConsCad"), documento }, { QStringLiteral("UF"), uf } });
    pedido.setHeader("encode", "true");
    pedido.setHeader("cnpj", edoc.cnpjEmpresa.toUtf8());
    pedido.setHeader("grupo", edoc.grupo.toUtf8());
    pedido.auth = http::HttpAuth::Basic;
    pedido.user = edoc.usuario;
    pedido.password = edoc.senha;
    pedido.timeoutMs = tempoLimiteMs;
    return pedido;
}

RespostaEDoc TF_SEFAZ::respostaDaTroca(const http::FimTroca& fim)
{
    if (!fim.resposta)
        return { std::nullopt, fim.falha };
    try {
        http::exigeSucesso(*fim.resposta);
    } catch (const Error& e) {
        return { std::nullopt, e.message() };
    }
    return { textoDaResposta(*fim.resposta), {}, true };
}

bool TF_SEFAZ::respostaGuardavel(const QString& texto)
{
    return texto.size() <= kMaiorRespostaEmCache && respostaQueSeGuarda(texto);
}

QString TF_SEFAZ::chaveCache(const QString& cnpj, const QString& uf)
{
    return cnpj + QLatin1Char('_') + uf;
}

QHash<QString, QString> TF_SEFAZ::respostasEmCache(const QList<std::pair<QString, QString>>& clientes)
{
    QHash<QString, QString> respostas;
    if (clientes.isEmpty())
        return respostas;
    QStringList cnpjs;
    QStringList ufs;
    for (const auto& [cnpj, uf] : clientes) {
        cnpjs << cnpj;
        ufs << uf;
    }
    const Result r = db_.exec(QStringLiteral("SELECT C.CNPJ, C.UF, C.XML FROM NORAX.CACHE_CADASTRO C\n"
                                             " WHERE (C.CNPJ, C.UF) IN (SELECT * FROM UNNEST(\n"
                                             "         CAST(:cnpjs AS text[]), CAST(:ufs AS text[])))\n"
                                             "   AND C.DATA >= LOCALTIMESTAMP(0) - INTERVAL '1 day'\n"
                                             " ORDER BY C.DATA DESC"),
        { { "cnpjs", arrayLiteral(cnpjs) }, { "ufs", arrayLiteral(ufs) } });
    // The newest answer of each customer, as the one-customer reading takes it.
    for (int i = 0; i < r.rowCount(); ++i) {
        const QString chave = chaveCache(r.value(i, 0).toString(), r.value(i, 1).toString());
        const QString texto = r.value(i, 2).toString();
        if (!respostas.contains(chave) && respostaQueSeGuarda(texto))
            respostas.insert(chave, texto);
    }
    return respostas;
}

const std::optional<TF_SEFAZ::ParametrosEDoc>& TF_SEFAZ::parametros()
{
    if (parametros_)
        return *parametros_;
    const Result r = db_.exec(
        QStringLiteral("SELECT E.CGC, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_USUARIO, P.EDOC_SENHA\n"
                       "  FROM NORAX_FIS.EMPRESA E\n"
                       "  JOIN NORAX_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
                       " WHERE E.CODIGO_EMPRESA = NORAX.PKG_NORAX_GET_EMPRESA()"));
    if (r.empty()) {
        parametros_.emplace(std::nullopt);
        return *parametros_;
    }
    ParametrosEDoc edoc;
    edoc.cnpjEmpresa = r.value(0, 0).toString(); // as the company stores it, punctuation included
    const QString host = r.value(0, 1).toString().trimmed();
    edoc.base
        = (host.startsWith(QLatin1String("http"), Qt::CaseInsensitive) ? host
                                                                       : QStringLiteral("http://") + host)
        + QLatin1Char(':') + r.value(0, 2).toString();
    edoc.grupo = r.value(0, 3).toString();
    edoc.usuario = r.value(0, 4).toString();
    edoc.senha = r.value(0, 5).toString();
    parametros_.emplace(std::move(edoc));
    return *parametros_;
}

QString TF_SEFAZ::respostaEmCache(const QString& cnpj, const QString& uf)
{
    const Result r = db_.exec(QStringLiteral("SELECT XML FROM NORAX.CACHE_CADASTRO\n"
                                             " WHERE CNPJ = :cnpj AND UF = :uf\n"
                                             "   AND DATA >= LOCALTIMESTAMP(0) - INTERVAL '1 day'\n"
                                             " ORDER BY DATA DESC"),
        { { "cnpj", cnpj }, { "uf", uf } });
    for (int i = 0; i < r.rowCount(); ++i) {
        const QString texto = r.value(i, 0).toString();
        if (respostaQueSeGuarda(texto))
            return texto;
    }
    return {};
}

void TF_SEFAZ::guardaEmCache(const QString& cnpj, const QString& uf, const QString& resposta)
{
    Savepoint bloco(db_);
    db_.execute(QStringLiteral("DELETE FROM NORAX.CACHE_CADASTRO\n"
                               " WHERE DATA <= DATE_TRUNC('day', LOCALTIMESTAMP(0)) - INTERVAL '2 day'"));
    db_.execute(QStringLiteral("DELETE FROM NORAX.CACHE_CADASTRO WHERE CNPJ = :cnpj AND UF = :uf"),
        { { "cnpj", cnpj }, { "uf", uf } });
    db_.execute(QStringLiteral("INSERT INTO NORAX.CACHE_CADASTRO (CNPJ, UF, XML) VALUES (:cnpj, :uf, :xml)"),
        { { "cnpj", cnpj }, { "uf", uf }, { "xml", resposta } });
    bloco.release();
}

QString TF_SEFAZ::cidadePorIbge(const QString& codigo, const QString& uf)
{
    return BuscaValor(db_, QStringLiteral("NORAX_FIN.CIDADE"), QStringLiteral("DESCRICAO"),
        QStringLiteral("CODIGO_MUNICIPIO_IBGE"), codigo, QStringLiteral("UF = :uf"), { { "uf", uf } })
        .toString();
}

QString TF_SEFAZ::inscricaoDoCliente(const QString& cnpj)
{
    const QVariant inscricao
        = db_.scalar(QStringLiteral("SELECT INSCRICAO_ESTADUAL FROM NORAX_FIN.CLIENTE\n"
                                    " WHERE REGEXP_REPLACE(CGC, '[^0-9]', '', 'g') = :cnpj\n"
                                    " ORDER BY CODIGO_CLIENTE\n"
                                    " LIMIT 1"),
            { { "cnpj", SoNumeros(cnpj) } });
    return SoNumeros(inscricao.toString());
}

} // namespace rot::sefaz
