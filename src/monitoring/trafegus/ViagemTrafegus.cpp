// The Trafegus trip of a manifest: inserted with its vehicle, driver, origin, delivery
// places and freight documents (status 1), made effective (2) or cancelled (3).
#include "monitoring/trafegus/ServicoTrafegus.h"

#include "common/db/Database.h"
#include "monitoring/ConsultasTrafegus.h"
#include "monitoring/MotorMonitoramento.h"
#include "monitoring/TextosMonitoramento.h"

namespace rot::monitoring
{

using namespace detalhe;

namespace
{

// Trafegus refuses these capitals in the addresses of delivery places; small letters
// with the same accents go as they are.
QString semCedilhaTil(QString s)
{
    // The replacement is case-sensitive and swaps one character for one: "PRAÇA" becomes "PRACA",
    // "praça" stays, and the length of the text does not change.
    static const std::pair<QChar, QChar> trocas[] = { { u'Ç', u'C' }, { u'Ã', u'A' }, { u'Õ', u'O' } };
    for (const auto& [de, para] : trocas)
        s.replace(de, para);
    return s;
}

// Works on its own copy, so the caller's text is untouched. "1234,56" gives "1234.56", and a text
// without a comma comes back as it was.
QString decimalComPonto(QString s)
{
    return s.replace(u',', u'.');
}

// The address object of the origin and of a delivery place. A delivery place has its
// street cut so that street + "," + number fits 50 characters, and no Ç, Ã or Õ.
JsonOrdenado endereco(const LocalTrafegus& l, bool entrega)
{
    QString descricao = l.descricao;
    QString logradouro = l.logradouro;
    QString bairro = l.bairro;
    // Only delivery places are adapted; the origin goes with its texts exactly as they were read.
    if (entrega) {
        // With number "1250" the street keeps 50 - 1 - 4 = 45 characters, and 45 + 1 + 4 makes 50.
        // The floor of 0 matters for numbers of 50 characters or more, because left() with a
        // negative count returns the whole string.
        logradouro = logradouro.left(std::max<qsizetype>(0, 50 - 1 - l.numero.size()));
        descricao = semCedilhaTil(descricao);
        // Done after the cut without breaking the limit, since the replacement keeps the length.
        logradouro = semCedilhaTil(logradouro);
        bairro = semCedilhaTil(bairro);
    }
    return JsonOrdenado::objeto({ { "vloc_descricao", descricao }, { "logradouro", logradouro },
        { "complemento", "" }, { "cep", l.cep }, { "numero", l.numero }, { "bairro", bairro },
        { "cida_descricao_ibge", l.cidade }, { "sigla_estado", l.uf }, { "pais", "" },
        { "refe_latitude", l.latitude }, { "refe_longitude", l.longitude } });
}

// Turns freight documents, each with its invoices, into the service's nested lists. An empty input
// gives an empty list, which localEntrega tests for; a document without invoices still carries an
// empty "notas_fiscais".
JsonOrdenado conhecimentos(const QList<ConhecimentoTrafegus>& lista)
{
    JsonOrdenado out = JsonOrdenado::lista();
    for (const ConhecimentoTrafegus& k : lista) {
        JsonOrdenado notas = JsonOrdenado::lista();
        for (const NotaConhecimento& n : k.notas)
            notas.acrescenta(JsonOrdenado::objeto({ { "vnfi_numero", n.numero }, { "vnfi_pedido", n.pedido },
                { "vnfi_valor", decimalComPonto(n.valor) } }));
        out.acrescenta(JsonOrdenado::objeto({ { "vlco_numero", k.numero },
            { "vlco_valor", decimalComPonto(k.valor) }, { "notas_fiscais", notas } }));
    }
    return out;
}

// The place with the recipient's active freight documents, when it has any.
JsonOrdenado localEntrega(Database& db, qlonglong empresa, qlonglong romaneio, const LocalTrafegus& l)
{
    // Used for the delivery places and for the destination, so both get the shortened street and
    // the replaced capitals.
    JsonOrdenado o = endereco(l, true);
    // The documents are searched by the recipient's code; a code that does not read as a number is
    // searched as 0.
    const JsonOrdenado ks
        = conhecimentos(conhecimentosTrafegus(db, empresa, romaneio, l.codigoCliente.toLongLong()));
    // The key is left out altogether when there are no documents, rather than sent with an empty
    // list.
    if (ks.tamanho() > 0)
        o.insere(QStringLiteral("conhecimentos"), ks);
    return o;
}

// MM is the month and mm the minutes, and HH counts 24 hours; Qt tells them apart by case alone.
const QString kFormatoPrevisao = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

// Only reads the database and builds the body, with no call to the service and no write. The time
// comes in as a parameter so that both forecasts count from the same instant.
JsonOrdenado ServicoTrafegus::corpoViagem(const QDateTime& agora) const
{
    Database& db = motor_.db();
    const ViagemTrafegus v = leViagemTrafegus(db, empresa_, romaneio_);
    const RomaneioViagem r = leRomaneioViagem(db, empresa_, romaneio_);

    JsonOrdenado veiculos = JsonOrdenado::lista();
    for (const QString& placa : placasViagemTrafegus(db, empresa_, romaneio_))
        veiculos.acrescenta(JsonOrdenado::objeto({ { "placa", placa } }));
    JsonOrdenado motoristas = JsonOrdenado::lista();
    for (const QString& cpf : motoristasViagemTrafegus(db, empresa_, romaneio_))
        motoristas.acrescenta(JsonOrdenado::objeto({ { "cpf_moto", cpf } }));
    JsonOrdenado locais = JsonOrdenado::lista();
    for (const LocalTrafegus& l : locaisEntregaTrafegus(db, empresa_, romaneio_)) {
        // Spaces around the state and its case do not matter: " ex " is skipped as well.
        if (l.uf.trimmed().compare(QLatin1String("EX"), Qt::CaseInsensitive) == 0)
            continue; // a place abroad has no Brazilian address
        locais.acrescenta(localEntrega(db, empresa_, romaneio_, l));
    }

    // The start is forecast 600 seconds (10 minutes) after agora and the end 24 hours after it. At
    // 23:55:00 the start therefore falls at 00:05:00 of the next day, the date moving along.
    JsonOrdenado viagem = JsonOrdenado::objeto(
        { { "viag_codigo_externo", v.viagCodigoExterno }, { "viag_ttra_codigo", v.viagTtraCodigo },
            { "viag_pgpg_codigo", motor_.parametros().codigoPgrPadrao.toString() },
            { "documento_transportador", v.documentoTransportador },
            { "viag_valor_carga", decimalComPonto(v.viagValorCarga) }, { "veiculos", veiculos },
            { "motoristas", motoristas },
            { "viag_previsao_inicio", agora.addSecs(600).toString(kFormatoPrevisao) },
            { "viag_previsao_fim", agora.addSecs(24 * 3600).toString(kFormatoPrevisao) },
            { "coordenadas", r.polyline }, { "origem", endereco(origemEmpresaTrafegus(db, empresa_), false) },
            { "locais", locais } });
    // Inserted only when a last delivery exists; otherwise the body goes without "destino".
    if (const std::optional<LocalTrafegus> ultima = ultimaEntregaTrafegus(db, empresa_, romaneio_))
        viagem.insere(QStringLiteral("destino"), localEntrega(db, empresa_, romaneio_, *ultima));
    return JsonOrdenado::objeto({ { "viagem", viagem } });
}

bool ServicoTrafegus::inserirViagem()
{
    const QString romaneio = QString::number(romaneio_);
    Chamada c;
    c.recurso = QStringLiteral("InserirViagem");
    c.rotulo = c.recurso;
    c.progresso = QStringLiteral("Enviando Viagem");
    c.metodo = "POST";
    // Built before the exchange starts, so an error while reading the trip's data leaves nothing
    // sent.
    c.corpo = corpoViagem(motor_.agora());
    c.legendaSucesso = QStringLiteral("InserirViagem Romaneio: ") + romaneio;
    c.legendaFalha = romaneio;
    c.textoSucesso = QStringLiteral("Viagem enviado com sucesso!");
    c.textoFalha = QStringLiteral("Atenção! Falha no Envio de Viagem - ");
    c.fimFalha = QStringLiteral(", verique no console de integração");
    c.chave = romaneio;
    // A refused trip shows the service's error list as it came.
    return envia(
        c, QStringLiteral("cod_viagem"),
        [&](const QString& codigo) {
            // Status and trip code are written in one statement, so a manifest marked 1 here also
            // has the code that mudaStatus needs to address the trip.
            motor_.db().execute(
                QStringLiteral("UPDATE NORAX_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 1,\n"
                               "       ID_VIAGEM_TRAFEGUS = :codigo\n"
                               " WHERE CODIGO_EMPRESA = :empresa AND SEQUENCIAL_ROMANEIO = :romaneio"),
                { { "codigo", codigo }, { "empresa", empresa_ }, { "romaneio", romaneio_ } });
        },
        QString());
}

// The status change of a trip: PUT {"status_viagem": {"id_novo_status": N}}, done on 201.
void ServicoTrafegus::mudaStatus(const QString& recurso, int novoStatus)
{
    // Read here and not handed in by the caller, because right after an insert the trip code
    // exists only in the row that inserirViagem has just updated.
    const RomaneioViagem r = leRomaneioViagem(motor_.db(), empresa_, romaneio_);
    // Any value other than 1 takes the cancelling path, texts and stored status included; the
    // callers pass 1 or 2.
    const bool efetiva = novoStatus == 1;
    Chamada c;
    c.recurso = recurso;
    c.rotulo = recurso;
    c.metodo = "PUT";
    // The trip is named in the resource's address and not in the body, through the placeholder
    // :id_viagem.
    c.substituicoes.insert(QStringLiteral(":id_viagem"), r.idViagemTrafegus.toString());
    c.corpo = JsonOrdenado::objeto(
        { { "status_viagem", JsonOrdenado::objeto({ { "id_novo_status", novoStatus } }) } });
    c.tipo = Alteracao;
    c.chave = QString::number(romaneio_);
    // Stricter than the other calls: even a 200 counts as a failure and leaves the local status as
    // it was.
    c.sucesso = [](const RespostaApi& resposta) { return resposta.status == 201; };
    if (efetiva) {
        c.progresso = QStringLiteral("Efetivando Viagem");
        c.legendaSucesso = QStringLiteral("Efetivando viagem");
        c.textoSucesso = QStringLiteral("Viagem Efetivada com sucesso!");
        c.legendaFalha = QStringLiteral("Efetivando viagem Pendente");
        c.textoFalha = QStringLiteral("Atenção! Falha na efetivação da viagem - ");
    } else {
        c.progresso = QStringLiteral("CancelarViagem");
        c.legendaSucesso = QStringLiteral("Cancelamento viagem");
        c.textoSucesso = QStringLiteral("Viagem Cancelada com sucesso!");
        c.legendaFalha = QStringLiteral("Cancelamento viagem Pendente");
        c.textoFalha = QStringLiteral("Atenção! Falha no cancelamento da viagem - ");
    }
    // The number sent and the number stored differ by one: sending 1 stores 2, and sending 2
    // stores 3.
    const int status = efetiva ? 2 : 3;
    // Runs only after the service has answered 201, so the manifest does not claim a state the
    // service has not accepted.
    c.aoSucesso
        = [&](const RespostaApi&) { gravaStatusMonitoramento(motor_.db(), empresa_, romaneio_, status); };
    motor_.chamada(api_, c);
}

// The order matters: the insert refers to the vehicle, driver and carrier by plate and document,
// so they are registered first. The steps are chained by the engine's vErro, and a failed exchange
// leaves the method by exception.
void ServicoTrafegus::enviaViagem()
{
    veiculo();
    if (!motor_.vErro)
        motorista();
    // The assistant is read only while no step was refused. A manifest without one skips the call
    // and goes on to the carrier.
    if (!motor_.vErro && leAjudantesRomaneio(motor_.db(), empresa_, romaneio_).possuiEntregador
        && !ajudante())
        return;
    if (!motor_.vErro)
        transportador();
    if (!motor_.vErro)
        inserirViagem();
    // Makes the trip effective in the same run. The insert has by then stored status 1, which is
    // the state resolveViagem looks for when this step has to be repeated.
    if (!motor_.vErro)
        mudaStatus(QStringLiteral("AtualizarViagem"), 1);
}

// Does nothing, and writes nothing to the log, for a manifest in another status, such as one
// already effective.
void ServicoTrafegus::resolveViagem()
{
    if (statusRomaneio(motor_.db(), empresa_, romaneio_) == 1)
        mudaStatus(QStringLiteral("AtualizarViagem"), 1);
}

void ServicoTrafegus::cancelaViagem()
{
    // Read once so that both comparisons see the same value. A manifest not yet sent, or already
    // cancelled, is left alone without a message.
    const int status = statusRomaneio(motor_.db(), empresa_, romaneio_);
    if (status == 1 || status == 2)
        mudaStatus(QStringLiteral("cancelarViagem"), 2);
}

} // namespace rot::monitoring
