// Trafegus master data of a trip: driver, driver's assistant, carrier and vehicle, each
// looked up by its document or plate and created when the service does not know it.
#include "monitoring/ConsultasTrafegus.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/TextosMonitoramento.h"

#include "common/db/Database.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace rot::monitoring
{

using namespace detalhe;

namespace
{

// An answer without the code key: handled where it is raised, never an abort.
class RecusaTrafegus : public Error
{
public:
    // Carries the whole answer from the success hook to the catch in enviaTrafegus, which needs
    // its text for both the red line and the log entry.
    explicit RecusaTrafegus(RespostaApi resposta)
        : Error(QStringLiteral("Trafegus recusou o registro"))
        , resposta(std::move(resposta))
    {
    }
    RespostaApi resposta;
};

// The "error" list of a refusal as text; the whole answer when it has none.
QString textoErro(const RespostaApi& r)
{
    // QJsonDocument wraps only arrays and objects, so a plain string is returned as it is. For
    // example, {"error":["CPF inválido"]} gives ["CPF inválido"], while a null, numeric or absent
    // error gives the full answer text.
    const QJsonValue erro = r.json.value(QStringLiteral("error"));
    if (erro.isArray())
        return QString::fromUtf8(QJsonDocument(erro.toArray()).toJson(QJsonDocument::Compact));
    if (erro.isObject())
        return QString::fromUtf8(QJsonDocument(erro.toObject()).toJson(QJsonDocument::Compact));
    if (erro.isString())
        return erro.toString();
    return r.texto;
}

// The Buscar methods fill this by position and its fields are all QString, so reordering them
// would swap texts without a compile error.
struct Busca {
    QString recurso;
    QString progresso; // "Buscando motorista"
    QString legenda; // "BuscarMotorista Romaneio: ", followed by the document
    // Used three times by busca: as the end of the address, as the log key and as the end of the
    // caption. For a vehicle it holds the plate.
    QString documento;
    QString textoFalha; // "Atenção! Falha na Busca de Motorista - "
    QString encontrado; // green line when found
    QString naoEncontrado; // line before the create
};

} // namespace

// Sends a create and decides by the answer's chaveCodigo instead of its status. A missing code is
// thrown from the hook, passes through chamada and is turned here into a red line, a log entry and
// false. Other exceptions from chamada are not caught and go on to the caller. c is taken by
// value, so the hooks set below stay out of the caller's request.
bool MonitoramentoViagens::enviaTrafegus(qlonglong AIdAPI, Chamada c, const QString& chaveCodigo,
    const std::function<void(const QString&)>& grava, const QString& prefixoRecusa)
{
    c.sucesso = [](const RespostaApi&) { return true; }; // any JSON answer; the code key decides
    c.aoSucesso = [&](const RespostaApi& r) {
        const QString codigo = r.valor(chaveCodigo);
        // Thrown before grava runs, so a refusal stores nothing, and leaving the hook this way
        // also skips the success line that would follow it. The exception keeps its own copy of
        // the answer because r is only a reference.
        if (codigo.isEmpty())
            throw RecusaTrafegus(r);
        // Carriers pass no grava, and calling an empty std::function would throw.
        if (grava)
            grava(codigo);
    };
    try {
        chamada(AIdAPI, c);
        return true;
    } catch (const RecusaTrafegus& recusa) {
        const QString envio = c.corpo ? QString::fromUtf8(c.corpo->compacto()) : QString();
        // The refusal is recorded as 999 here and in the log entry, whatever status came back; an
        // answer of 200 carrying only an error list is also recorded as 999.
        vStatusCode = 999;
        vRecurso = c.rotulo;
        vJsonEnvio = mascara(envio);
        // Uses the success caption, which names the resource: with romaneio 123 this gives
        // "EnviarMotorista Romaneio: 123", where legendaFalha holds just "123".
        vIdentificador = c.legendaSucesso;
        exibirLog(prefixoRecusa + textoErro(recusa.resposta), CorLog::Vermelho);
        // Besides the false returned, the refusal stays visible in vErro, which this method does
        // not clear on success.
        vErro = true;
        gravarLogIntegracao(
            c.recurso, c.tipo, c.legendaSucesso, recusa.resposta.texto, envio, c.chave, 999, AIdAPI);
        return false;
    }
}

namespace
{

// The lookup: a GET of the resource followed by the document; its `codigo` stored by
// `grava` when the service knows the record, else `cria` runs and gives the result.
// Only a 2xx or 404 answer says whether the record exists: any other status (a refused
// login, a server error) is a failure, never a reason to create the record again.
bool busca(MonitoramentoViagens& m, qlonglong api, const Busca& b,
    const std::function<void(const QString&)>& grava, const std::function<bool()>& cria)
{
    Chamada c;
    c.recurso = b.recurso;
    c.rotulo = b.recurso;
    c.progresso = b.progresso;
    c.metodo = "GET";
    c.sufixo = b.documento;
    c.corpoVazioJson = true;
    c.tipo = Consulta;
    c.legendaSucesso = b.legenda + b.documento;
    c.legendaFalha = c.legendaSucesso;
    c.textoFalha = b.textoFalha;
    c.chave = b.documento;
    c.sucesso = &RespostaApi::consultaDecidida;
    // Declared outside the hook so that it outlives the request. Its being empty is the sole sign
    // of "not found", whether the answer was a 404 or a 2xx without a codigo.
    QString codigo;
    c.aoSucesso = [&](const RespostaApi& r) {
        codigo = r.valor(QStringLiteral("codigo"));
        if (!codigo.isEmpty() && grava)
            grava(codigo);
    };
    // On a status such as 401 or 500 codigo stays empty too, so the code below relies on chamada
    // leaving by an exception; if it returned normally, the record would be created again.
    m.chamada(api, c);
    if (!codigo.isEmpty()) {
        m.exibirLog(b.encontrado, CorLog::Verde);
        return true;
    }
    m.exibirLog(b.naoEncontrado, CorLog::Destaque);
    // The create's own result becomes the lookup's, so a caller gets false when the service
    // refuses the new record.
    return cria();
}

// Prepares the POST shared by the Enviar methods. The success test and hook are left unset because
// enviaTrafegus supplies both.
Chamada criacao(const QString& recurso, const QString& progresso, const QString& colecao,
    const JsonOrdenado& registro, const QString& romaneio, const QString& chave, const QString& textoSucesso,
    const QString& textoFalha)
{
    Chamada c;
    c.recurso = recurso;
    c.rotulo = recurso;
    c.progresso = progresso;
    c.metodo = "POST";
    // The service receives a collection even for a single record: for a driver,
    // {"motorista":[{"cpf_motorista":"...","nome":"..."}]}.
    c.corpo = JsonOrdenado::objeto({ { colecao, JsonOrdenado::lista({ registro }) } });
    c.tipo = Inclusao;
    c.legendaSucesso = recurso + QStringLiteral(" Romaneio: ") + romaneio;
    c.legendaFalha = romaneio;
    c.textoSucesso = textoSucesso;
    c.textoFalha = textoFalha;
    c.chave = chave;
    return c;
}

// Serves drivers and assistants alike, since both are employees told apart by ID_ENTIDADE; an
// assistant's code therefore goes to ID_MOTORISTA_TRAFEGUS as well. An id that matches no employee
// updates no row.
void gravaIdMotorista(Database& db, const QVariant& idEntidade, const QString& codigo)
{
    db.execute(QStringLiteral("UPDATE NORAX_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = :codigo\n"
                              " WHERE ID_ENTIDADE = :id_entidade"),
        { { "codigo", codigo }, { "id_entidade", idEntidade } });
}

// Keyed by the equipment code, although the service itself is searched by plate; the romaneio row
// supplies both.
void gravaIdVeiculo(Database& db, const QVariant& codigoVeiculo, const QString& codigo)
{
    db.execute(QStringLiteral("UPDATE NORAX_FRO.EQUIPAMENTO SET ID_INTEGRACAO_TRAFEGUS = :codigo\n"
                              " WHERE CODIGO_EQUIPAMENTO = :codigo_veiculo"),
        { { "codigo", codigo }, { "codigo_veiculo", codigoVeiculo } });
}

} // namespace

// When the driver is known, the code is stored locally and nothing more is sent, whatever the log
// line announces. The lambdas capture r by reference, which holds because busca calls them before
// it returns.
bool MonitoramentoViagens::BuscarMotorista(qlonglong AIdAPI, const QString& ARecurso)
{
    const RomaneioViagem r = leRomaneioViagem(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    return busca(
        *this, AIdAPI,
        { ARecurso, QStringLiteral("Buscando motorista"), QStringLiteral("BuscarMotorista Romaneio: "),
            r.cpfCnpjMotorista, QStringLiteral("Atenção! Falha na Busca de Motorista - "),
            QStringLiteral("Motorista encontrado, iniciando atualização do motorista"),
            QStringLiteral("Motorista não encontrado, iniciando inclusão do motorista") },
        [&](const QString& codigo) { gravaIdMotorista(db_, r.idEntidadeMotorista, codigo); },
        [&] { return EnviarMotorista(AIdAPI, QStringLiteral("EnviarMotorista")); });
}

// Reads the romaneio again instead of taking the row from BuscarMotorista, so it can also be
// called on its own. A create answers with codigo_motorista, where the lookup answers with codigo.
bool MonitoramentoViagens::EnviarMotorista(qlonglong AIdAPI, const QString& ARecurso)
{
    const RomaneioViagem r = leRomaneioViagem(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    const JsonOrdenado motorista
        = JsonOrdenado::objeto({ { "cpf_motorista", r.cpfCnpjMotorista }, { "nome", r.nome } });
    return enviaTrafegus(AIdAPI,
        criacao(ARecurso, QStringLiteral("Enviando Motorista"), QStringLiteral("motorista"), motorista,
            textoNumero(vSequencialRomaneio), r.cpfCnpjMotorista,
            QStringLiteral("Motorista enviado com sucesso!"),
            QStringLiteral("Atenção! Falha no Envio do Motorista - ")),
        QStringLiteral("codigo_motorista"),
        [&](const QString& codigo) { gravaIdMotorista(db_, r.idEntidadeMotorista, codigo); });
}

// Follows the driver's path with the romaneio's delivery person (entregador) as the assistant; the
// code is stored under that person's entity id.
bool MonitoramentoViagens::BuscarAjudante(qlonglong AIdAPI, const QString& ARecurso)
{
    const AjudantesRomaneio a = leAjudantesRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    return busca(
        *this, AIdAPI,
        { ARecurso, QStringLiteral("Buscando Ajudante"), QStringLiteral("BuscarAjudante Romaneio:"),
            a.cpfCnpjEntregador, QStringLiteral("Atenção! Falha na Busca do Ajudante - "),
            QStringLiteral("Ajudante encontrado, iniciando atualização do ajudante"),
            QStringLiteral("Ajudante não encontrado, iniciando inclusão do ajudante") },
        [&](const QString& codigo) { gravaIdMotorista(db_, a.idEntidadeEntregador, codigo); },
        [&] { return EnviarAjudante(AIdAPI, QStringLiteral("EnviarAjudante")); });
}

// The new code is read from codigo_embarcador; an answer without that key is treated as a refusal
// whatever its status.
bool MonitoramentoViagens::EnviarAjudante(qlonglong AIdAPI, const QString& ARecurso)
{
    const AjudantesRomaneio a = leAjudantesRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    const JsonOrdenado ajudante
        = JsonOrdenado::objeto({ { "cpf_ajudante", a.cpfCnpjEntregador }, { "nome", a.entregadorNome } });
    return enviaTrafegus(AIdAPI,
        criacao(ARecurso, QStringLiteral("Enviando ajudante"), QStringLiteral("ajudante"), ajudante,
            textoNumero(vSequencialRomaneio), a.cpfCnpjEntregador,
            QStringLiteral("Ajudante enviado com sucesso!"),
            QStringLiteral("Atenção! Falha no Envio do Ajudante - ")),
        QStringLiteral("codigo_embarcador"),
        [&](const QString& codigo) { gravaIdMotorista(db_, a.idEntidadeEntregador, codigo); });
}

// The empty grava means the carrier's code is not stored here, so each call asks the service again
// by document.
bool MonitoramentoViagens::BuscarTransportador(qlonglong AIdAPI, const QString& ARecurso)
{
    const ViagemTrafegus v = leViagemTrafegus(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    return busca(*this, AIdAPI,
        { ARecurso, QStringLiteral("Buscando Transportador"),
            QStringLiteral("BuscarTransportador Romaneio: "), v.documentoTransportador,
            QStringLiteral("Atenção! Falha na Busca do Transportador - "),
            QStringLiteral("Transportador encontrado"),
            QStringLiteral("Transportador não encontrado, iniciando inclusão do transportador") },
        {}, [&] { return EnviarTransportador(AIdAPI, QStringLiteral("EnviarTransportador")); });
}

// The registered name fills both nome and razao_social. No code is stored, yet
// codigo_transportador must still be present for the create to count as accepted.
bool MonitoramentoViagens::EnviarTransportador(qlonglong AIdAPI, const QString& ARecurso)
{
    const ViagemTrafegus v = leViagemTrafegus(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    const JsonOrdenado transportador
        = JsonOrdenado::objeto({ { "documento_transportador", v.documentoTransportador },
            { "tipo_pessoa", "pjur" }, { "nome", v.razaoSocial }, { "razao_social", v.razaoSocial } });
    return enviaTrafegus(AIdAPI,
        criacao(ARecurso, QStringLiteral("Enviando Transportador"), QStringLiteral("transportador"),
            transportador, textoNumero(vSequencialRomaneio), v.documentoTransportador,
            QStringLiteral("Transportador enviado com sucesso!"),
            QStringLiteral("Atenção! Falha no Envio do Transportador - ")),
        QStringLiteral("codigo_transportador"), {});
}

// Looks the vehicle up by plate but stores the code under codigoVeiculo, so the romaneio must
// supply both for the same vehicle.
bool MonitoramentoViagens::BuscarVeiculoTrafegus(qlonglong AIdAPI, const QString& ARecurso)
{
    const RomaneioViagem r = leRomaneioViagem(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    return busca(
        *this, AIdAPI,
        { ARecurso, QStringLiteral("Buscando veículo"), QStringLiteral("BuscarVeiculo Placa: "),
            r.placaVeiculo, QStringLiteral("Atenção! Falha na Busca de Veículo - "),
            QStringLiteral("Veículo encontrado, iniciando atualização do veículo"),
            QStringLiteral("Veículo não encontrado, iniciando inclusão do veículo") },
        [&](const QString& codigo) { gravaIdVeiculo(db_, r.codigoVeiculo, codigo); },
        [&] { return EnviarVeiculoTrafegus(AIdAPI, QStringLiteral("EnviarVeiculo")); });
}

// Creates the vehicle with its plate and wheel type alone; the code in codigo_veiculo goes to the
// same column that the lookup fills.
bool MonitoramentoViagens::EnviarVeiculoTrafegus(qlonglong AIdAPI, const QString& ARecurso)
{
    const RomaneioViagem r = leRomaneioViagem(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    const JsonOrdenado veiculo
        = JsonOrdenado::objeto({ { "placa", r.placaVeiculo }, { "tipo_veiculo", r.tipoRodado } });
    return enviaTrafegus(AIdAPI,
        criacao(ARecurso, QStringLiteral("Enviando veículo"), QStringLiteral("veiculo"), veiculo,
            textoNumero(vSequencialRomaneio), r.placaVeiculo, QStringLiteral("Veículo enviado com sucesso!"),
            QStringLiteral("Atenção! Falha no Envio do Veículo - ")),
        QStringLiteral("codigo_veiculo"),
        [&](const QString& codigo) { gravaIdVeiculo(db_, r.codigoVeiculo, codigo); });
}

} // namespace rot::monitoring
