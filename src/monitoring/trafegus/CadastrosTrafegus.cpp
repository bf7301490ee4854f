// Trafegus master data of a trip: vehicle, driver, driver's assistant and carrier, each
// looked up by its document or plate and created when the service does not know it. Each
// kind of record is described once, below, as the data of its two calls.
#include "monitoring/trafegus/ServicoTrafegus.h"

#include "common/db/Database.h"
#include "monitoring/ConsultasTrafegus.h"
#include "monitoring/MotorMonitoramento.h"
#include "monitoring/TextosMonitoramento.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace rot::monitoring
{

using namespace detalhe;

// A kind of record: its lookup (GET of the resource followed by the document) and its
// create (POST {"<colecao>": [record]}), with the texts each writes.
struct CadastroTrafegus {
    // Serves as both recurso and rotulo of the lookup, so the same text picks the resource and
    // labels the call.
    QString busca; // the lookup's resource
    QString progressoBusca;
    QString legendaBusca; // followed by the document
    QString falhaBusca;
    QString encontrado; // green line when found
    QString naoEncontrado; // line before the create
    QString envio; // the create's resource
    QString progressoEnvio;
    // Key of the array that wraps the record in the create's body, for example "veiculo" in
    // {"veiculo": [{...}]}.
    QString colecao;
    // Read only from the create's answer; the lookup's answer holds its code under "codigo" for
    // the four kinds alike.
    QString chaveCodigo; // the key of the code in the create's answer
    QString sucessoEnvio;
    QString falhaEnvio;
};

namespace
{

// The twelve values fill the fields of CadastroTrafegus by position, here and in the three
// constants below. They are all QString, so two swapped values or a field added in the middle
// would still compile and put texts in the wrong calls.
const CadastroTrafegus kVeiculo { QStringLiteral("BuscarVeiculo"), QStringLiteral("Buscando veículo"),
    QStringLiteral("BuscarVeiculo Placa: "), QStringLiteral("Atenção! Falha na Busca de Veículo - "),
    QStringLiteral("Veículo encontrado, iniciando atualização do veículo"),
    QStringLiteral("Veículo não encontrado, iniciando inclusão do veículo"), QStringLiteral("EnviarVeiculo"),
    QStringLiteral("Enviando veículo"), QStringLiteral("veiculo"), QStringLiteral("codigo_veiculo"),
    QStringLiteral("Veículo enviado com sucesso!"), QStringLiteral("Atenção! Falha no Envio do Veículo - ") };

const CadastroTrafegus kMotorista { QStringLiteral("BuscarMotorista"), QStringLiteral("Buscando motorista"),
    QStringLiteral("BuscarMotorista Romaneio: "), QStringLiteral("Atenção! Falha na Busca de Motorista - "),
    QStringLiteral("Motorista encontrado, iniciando atualização do motorista"),
    QStringLiteral("Motorista não encontrado, iniciando inclusão do motorista"),
    QStringLiteral("EnviarMotorista"), QStringLiteral("Enviando Motorista"), QStringLiteral("motorista"),
    QStringLiteral("codigo_motorista"), QStringLiteral("Motorista enviado com sucesso!"),
    QStringLiteral("Atenção! Falha no Envio do Motorista - ") };

const CadastroTrafegus kAjudante { QStringLiteral("BuscarAjudante"), QStringLiteral("Buscando Ajudante"),
    QStringLiteral("BuscarAjudante Romaneio:"), QStringLiteral("Atenção! Falha na Busca do Ajudante - "),
    QStringLiteral("Ajudante encontrado, iniciando atualização do ajudante"),
    QStringLiteral("Ajudante não encontrado, iniciando inclusão do ajudante"),
    QStringLiteral("EnviarAjudante"), QStringLiteral("Enviando ajudante"), QStringLiteral("ajudante"),
    QStringLiteral("codigo_embarcador"), QStringLiteral("Ajudante enviado com sucesso!"),
    QStringLiteral("Atenção! Falha no Envio do Ajudante - ") };

const CadastroTrafegus kTransportador { QStringLiteral("BuscarTransportador"),
    QStringLiteral("Buscando Transportador"), QStringLiteral("BuscarTransportador Romaneio: "),
    QStringLiteral("Atenção! Falha na Busca do Transportador - "), QStringLiteral("Transportador encontrado"),
    QStringLiteral("Transportador não encontrado, iniciando inclusão do transportador"),
    QStringLiteral("EnviarTransportador"), QStringLiteral("Enviando Transportador"),
    QStringLiteral("transportador"), QStringLiteral("codigo_transportador"),
    QStringLiteral("Transportador enviado com sucesso!"),
    QStringLiteral("Atenção! Falha no Envio do Transportador - ") };

// An answer without the code key: handled where it is raised, never an abort.
class RecusaTrafegus : public Error
{
public:
    explicit RecusaTrafegus(RespostaApi resposta)
        : Error(QStringLiteral("Trafegus recusou o registro"))
        , resposta(std::move(resposta))
    {
    }
    // The whole answer travels with the exception because the handler in envia needs both its
    // error text for the screen and its raw text for the integration log.
    RespostaApi resposta;
};

// The "error" list of a refusal as text; the whole answer when it has none.
QString textoErro(const RespostaApi& r)
{
    // A missing key gives an undefined value, which fails the three tests below, as do null and a
    // number; the raw answer is then returned. An answer {"error":["a","b"]} gives ["a","b"] on
    // one line.
    const QJsonValue erro = r.json.value(QStringLiteral("error"));
    if (erro.isArray())
        return QString::fromUtf8(QJsonDocument(erro.toArray()).toJson(QJsonDocument::Compact));
    if (erro.isObject())
        return QString::fromUtf8(QJsonDocument(erro.toObject()).toJson(QJsonDocument::Compact));
    if (erro.isString())
        return erro.toString();
    return r.texto;
}

// Used for the driver and for the assistant alike, since both are rows of FUNCIONARIO told apart
// by ID_ENTIDADE. It overwrites a code stored earlier, and an id that matches no row changes
// nothing and raises no error here.
void gravaIdMotorista(Database& db, const QVariant& idEntidade, const QString& codigo)
{
    db.execute(QStringLiteral("UPDATE NORAX_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :codigo\n"
                              " WHERE ID_ENTIDADE = :id_entidade"),
        { { "codigo", codigo }, { "id_entidade", idEntidade } });
}

// The row is found by the equipment's own code and not by the plate that was sent to the service.
void gravaIdVeiculo(Database& db, const QVariant& codigoVeiculo, const QString& codigo)
{
    db.execute(QStringLiteral("UPDATE NORAX_FRO.EQUIPAMENTO SET ID_INTEGRACAO_TRAFEGUS = :codigo\n"
                              " WHERE CODIGO_EQUIPAMENTO = :codigo_veiculo"),
        { { "codigo", codigo }, { "codigo_veiculo", codigoVeiculo } });
}

} // namespace

// Keeps a reference to the engine, which must outlive this object. Nothing is read or sent until
// one of the trip operations is called.
ServicoTrafegus::ServicoTrafegus(
    MotorMonitoramento& motor, qlonglong api, qlonglong empresa, qlonglong romaneio)
    : motor_(motor)
    , api_(api)
    , empresa_(empresa)
    , romaneio_(romaneio)
{
}

bool ServicoTrafegus::envia(Chamada c, const QString& chaveCodigo,
    const std::function<void(const QString&)>& grava, const QString& prefixoRecusa)
{
    c.sucesso = [](const RespostaApi&) { return true; }; // any JSON answer; the code key decides
    // Runs inside motor_.chamada. Throwing from here is how an answer without the code leaves the
    // engine's call and reaches the catch below, so the refusal is told apart from a failed
    // exchange.
    c.aoSucesso = [&](const RespostaApi& r) {
        const QString codigo = r.valor(chaveCodigo);
        if (codigo.isEmpty())
            throw RecusaTrafegus(r);
        // An empty std::function is accepted for records whose code is not stored locally, as the
        // carrier's; calling it without this test would throw.
        if (grava)
            grava(codigo);
    };
    // Only RecusaTrafegus is caught. Another error, raised by the exchange or by the database
    // write in grava, passes on to the caller and ends the whole operation.
    try {
        motor_.chamada(api_, c);
        return true;
    } catch (const RecusaTrafegus& recusa) {
        const QString envio = c.corpo ? QString::fromUtf8(c.corpo->compacto()) : QString();
        // The exchange itself went through, so the engine's fields about the last call are
        // rewritten here to describe a refusal, with 999 standing in the place of the HTTP status.
        motor_.vStatusCode = 999;
        motor_.vRecurso = c.rotulo;
        motor_.vJsonEnvio = motor_.mascara(envio);
        motor_.vIdentificador = c.legendaSucesso;
        motor_.exibirLog(prefixoRecusa + textoErro(recusa.resposta), CorLog::Vermelho);
        // The callers in enviaViagem go by this flag and mostly ignore the false returned below;
        // without it the trip would go on with a record the service refused.
        motor_.vErro = true;
        motor_.gravarLogIntegracao(
            c.recurso, c.tipo, c.legendaSucesso, recusa.resposta.texto, envio, c.chave, 999, api_);
        return false;
    }
}

// Only a 2xx or 404 answer of the lookup says whether the record exists: any other status
// (a refused login, a server error) is a failure, never a reason to create it again.
bool ServicoTrafegus::cadastro(const CadastroTrafegus& tipo, const QString& documento,
    const JsonOrdenado& corpo, const std::function<void(const QString&)>& grava)
{
    // First of two calls: the lookup, a GET without a body of its own. The create further down
    // runs only when the lookup's answer carries no code.
    Chamada c;
    c.recurso = tipo.busca;
    c.rotulo = tipo.busca;
    c.progresso = tipo.progressoBusca;
    c.metodo = "GET";
    c.sufixo = documento;
    c.corpoVazioJson = true;
    c.tipo = Consulta;
    c.legendaSucesso = tipo.legendaBusca + documento;
    c.legendaFalha = c.legendaSucesso;
    c.textoFalha = tipo.falhaBusca;
    c.chave = documento;
    // A 404 counts as success here so that it reaches the callback, leaves the code empty and
    // leads to the create instead of aborting.
    c.sucesso = &RespostaApi::consultaDecidida;
    // Declared outside the callback, which fills it by reference, because the choice between found
    // and not found is made after the call has returned.
    QString codigo;
    c.aoSucesso = [&](const RespostaApi& r) {
        codigo = r.valor(QStringLiteral("codigo"));
        // A known record has its code stored locally on each send, so a local code that was lost
        // or has changed is brought back in line with the service.
        if (!codigo.isEmpty() && grava)
            grava(codigo);
    };
    // A failed exchange does not return here, so the lines below can take an empty code to mean
    // that the record does not exist.
    motor_.chamada(api_, c);
    if (!codigo.isEmpty()) {
        motor_.exibirLog(tipo.encontrado, CorLog::Verde);
        return true;
    }
    motor_.exibirLog(tipo.naoEncontrado, CorLog::Destaque);

    const QString romaneio = QString::number(romaneio_);
    Chamada criacao;
    criacao.recurso = tipo.envio;
    criacao.rotulo = tipo.envio;
    criacao.progresso = tipo.progressoEnvio;
    criacao.metodo = "POST";
    // The service takes a list even for one record. A vehicle goes as {"veiculo": [{"placa": ...,
    // "tipo_veiculo": ...}]}.
    criacao.corpo = JsonOrdenado::objeto({ { tipo.colecao, JsonOrdenado::lista({ corpo }) } });
    criacao.tipo = Inclusao;
    criacao.legendaSucesso = tipo.envio + QStringLiteral(" Romaneio: ") + romaneio;
    criacao.legendaFalha = romaneio;
    criacao.textoSucesso = tipo.sucessoEnvio;
    criacao.textoFalha = tipo.falhaEnvio;
    criacao.chave = documento;
    // The same grava serves both paths, so a created record ends with its code in the same column
    // as a found one. A refusal comes back as false with vErro set.
    return envia(criacao, tipo.chaveCodigo, grava, QStringLiteral("Falha! "));
}

// Reads the manifest again on its own, so it depends on no earlier step. The callback holds db and
// r by reference, which is sound because cadastro finishes with it before returning.
bool ServicoTrafegus::veiculo()
{
    Database& db = motor_.db();
    const RomaneioViagem r = leRomaneioViagem(db, empresa_, romaneio_);
    return cadastro(kVeiculo, r.placaVeiculo,
        JsonOrdenado::objeto({ { "placa", r.placaVeiculo }, { "tipo_veiculo", r.tipoRodado } }),
        [&](const QString& codigo) { gravaIdVeiculo(db, r.codigoVeiculo, codigo); });
}

// Looks the driver up by document and stores the code on the employee row of the driver's entity.
bool ServicoTrafegus::motorista()
{
    Database& db = motor_.db();
    const RomaneioViagem r = leRomaneioViagem(db, empresa_, romaneio_);
    return cadastro(kMotorista, r.cpfCnpjMotorista,
        JsonOrdenado::objeto({ { "cpf_motorista", r.cpfCnpjMotorista }, { "nome", r.nome } }),
        [&](const QString& codigo) { gravaIdMotorista(db, r.idEntidadeMotorista, codigo); });
}

// Expects a manifest that has an assistant; enviaViagem checks possuiEntregador before calling.
// The code goes to the same column as a driver's, on the assistant's own row.
bool ServicoTrafegus::ajudante()
{
    Database& db = motor_.db();
    const AjudantesRomaneio a = leAjudantesRomaneio(db, empresa_, romaneio_);
    return cadastro(kAjudante, a.cpfCnpjEntregador,
        JsonOrdenado::objeto({ { "cpf_ajudante", a.cpfCnpjEntregador }, { "nome", a.entregadorNome } }),
        [&](const QString& codigo) { gravaIdMotorista(db, a.idEntidadeEntregador, codigo); });
}

// Passes an empty grava, so the carrier's code is checked in the create's answer but not kept. The
// company name fills both "nome" and "razao_social".
bool ServicoTrafegus::transportador()
{
    const ViagemTrafegus v = leViagemTrafegus(motor_.db(), empresa_, romaneio_);
    return cadastro(kTransportador, v.documentoTransportador,
        JsonOrdenado::objeto({ { "documento_transportador", v.documentoTransportador },
            { "tipo_pessoa", "pjur" }, { "nome", v.razaoSocial }, { "razao_social", v.razaoSocial } }),
        {});
}

} // namespace rot::monitoring
