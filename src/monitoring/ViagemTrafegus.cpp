// The Trafegus trip of a manifest: inserted with its vehicle, driver, origin, delivery
// places and freight documents (status 1), made effective (2) or cancelled (3).
#include "monitoring/ConsultasTrafegus.h"
#include "monitoring/MonitoramentoViagens.h"
#include "monitoring/TextosMonitoramento.h"

#include "common/db/Database.h"

namespace rot::monitoring
{

using namespace detalhe;

namespace
{

// Trafegus refuses these capitals in the addresses of delivery places; small letters
// with the same accents go as they are.
QString semCedilhaTil(QString s)
{
    // Each letter is swapped for a single one, so the length does not change and the cut made in
    // endereco still holds. "PRAÇA SÃO JOÃO" becomes "PRACA SAO JOAO", while "Praça" stays as it
    // is.
    static const std::pair<QChar, QChar> trocas[] = { { u'Ç', u'C' }, { u'Ã', u'A' }, { u'Õ', u'O' } };
    for (const auto& [de, para] : trocas)
        s.replace(de, para);
    return s;
}

QString decimalComPonto(QString s)
{
    // "1234,56" becomes "1234.56". Points already present are kept, so the value must come without
    // thousands separators: "1.234,56" would turn into "1.234.56".
    return s.replace(u',', u'.');
}

// The address object of the origin and of a delivery place. A delivery place has its
// street cut so that street + "," + number fits 50 characters, and no Ç, Ã or Õ.
JsonOrdenado endereco(const LocalTrafegus& l, bool entrega)
{
    QString descricao = l.descricao;
    QString logradouro = l.logradouro;
    QString bairro = l.bairro;
    if (entrega) {
        // With the number "1250" the street keeps 50 - 1 - 4 = 45 characters. The lower limit of 0
        // matters for very long numbers, because left() returns the whole text when given a
        // negative length.
        logradouro = logradouro.left(std::max<qsizetype>(0, 50 - 1 - l.numero.size()));
        descricao = semCedilhaTil(descricao);
        logradouro = semCedilhaTil(logradouro);
        bairro = semCedilhaTil(bairro);
    }
    return JsonOrdenado::objeto({ { "vloc_descricao", descricao }, { "logradouro", logradouro },
        { "complemento", "" }, { "cep", l.cep }, { "numero", l.numero }, { "bairro", bairro },
        { "cida_descricao_ibge", l.cidade }, { "sigla_estado", l.uf }, { "pais", "" },
        { "refe_latitude", l.latitude }, { "refe_longitude", l.longitude } });
}

JsonOrdenado conhecimentos(const QList<ConhecimentoTrafegus>& lista)
{
    // Each freight document carries its own list of invoices. Only the money values pass through
    // decimalComPonto; the document, invoice and order numbers go as they were read. No documents
    // give an empty list, which localEntrega tests for.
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
    // The documents are fetched anew for each place, by the client code turned into a number; a
    // code that is not numeric would become 0. A place without documents has no "conhecimentos"
    // key at all, instead of an empty list.
    JsonOrdenado o = endereco(l, true);
    const JsonOrdenado ks
        = conhecimentos(conhecimentosTrafegus(db, empresa, romaneio, l.codigoCliente.toLongLong()));
    if (ks.tamanho() > 0)
        o.insere(QStringLiteral("conhecimentos"), ks);
    return o;
}

// The format has no zone mark, so the forecasts are written in whatever zone the given time is in.
const QString kFormatoPrevisao = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

// Only builds the body: nothing is sent or stored here. The current time is a parameter, so both
// forecasts are counted from the same instant. vSequencialRomaneio selects the manifest for the
// trip data, the plates, the drivers and the places.
JsonOrdenado MonitoramentoViagens::corpoViagemTrafegus(const QDateTime& agora)
{
    const qlonglong romaneio = qlonglong(vSequencialRomaneio);
    const ViagemTrafegus v = leViagemTrafegus(db_, vCodigoEmpresa, romaneio);
    const RomaneioViagem r = leRomaneioViagem(db_, vCodigoEmpresa, romaneio);

    JsonOrdenado veiculos = JsonOrdenado::lista();
    for (const QString& placa : placasViagemTrafegus(db_, vCodigoEmpresa, romaneio))
        veiculos.acrescenta(JsonOrdenado::objeto({ { "placa", placa } }));
    JsonOrdenado motoristas = JsonOrdenado::lista();
    for (const QString& cpf : motoristasViagemTrafegus(db_, vCodigoEmpresa, romaneio))
        motoristas.acrescenta(JsonOrdenado::objeto({ { "cpf_moto", cpf } }));
    JsonOrdenado locais = JsonOrdenado::lista();
    for (const LocalTrafegus& l : locaisEntregaTrafegus(db_, vCodigoEmpresa, romaneio)) {
        // Trimmed and compared without regard to case, so "ex " also counts as a place abroad.
        if (l.uf.trimmed().compare(QLatin1String("EX"), Qt::CaseInsensitive) == 0)
            continue; // a place abroad has no Brazilian address
        locais.acrescenta(localEntrega(db_, vCodigoEmpresa, romaneio, l));
    }

    // Both forecasts count from agora: at 08:00 the start is 08:10 and the end is 08:00 on the
    // next day, which leaves 23 hours and 50 minutes between them. The route comes from the
    // manifest's row, the codes and the cargo value from the trip's.
    JsonOrdenado viagem = JsonOrdenado::objeto({ { "viag_codigo_externo", v.viagCodigoExterno },
        { "viag_ttra_codigo", v.viagTtraCodigo },
        { "viag_pgpg_codigo", parametros().codigoPgrPadrao.toString() },
        { "documento_transportador", v.documentoTransportador },
        { "viag_valor_carga", decimalComPonto(v.viagValorCarga) }, { "veiculos", veiculos },
        { "motoristas", motoristas },
        { "viag_previsao_inicio", agora.addSecs(600).toString(kFormatoPrevisao) },
        { "viag_previsao_fim", agora.addSecs(24 * 3600).toString(kFormatoPrevisao) },
        { "coordenadas", r.polyline },
        { "origem", endereco(origemEmpresaTrafegus(db_, vCodigoEmpresa), false) }, { "locais", locais } });
    // Without a last delivery the key "destino" is left out. When present, it is built like the
    // entries of "locais", with the same street cut and its own freight documents.
    if (const std::optional<LocalTrafegus> ultima = ultimaEntregaTrafegus(db_, vCodigoEmpresa, romaneio))
        viagem.insere(QStringLiteral("destino"), localEntrega(db_, vCodigoEmpresa, romaneio, *ultima));
    return JsonOrdenado::objeto({ { "viagem", viagem } });
}

// Goes through enviaTrafegus instead of chamada, because the answer has to yield a value: the
// field "cod_viagem", which reaches the callback as codigo. The result of that call is the result
// of this method.
bool MonitoramentoViagens::InserirViagem(qlonglong AIdAPI, const QString& ARecurso)
{
    const QString romaneio = textoNumero(vSequencialRomaneio);
    Chamada c;
    c.recurso = ARecurso;
    c.rotulo = ARecurso;
    c.progresso = QStringLiteral("Enviando Viagem");
    c.metodo = "POST";
    c.corpo = corpoViagemTrafegus(agora());
    c.legendaSucesso = QStringLiteral("InserirViagem Romaneio: ") + romaneio;
    c.legendaFalha = romaneio;
    c.textoSucesso = QStringLiteral("Viagem enviado com sucesso!");
    c.textoFalha = QStringLiteral("Atenção! Falha no Envio de Viagem - ");
    c.fimFalha = QStringLiteral(", verique no console de integração");
    c.chave = romaneio;
    // A refused trip shows the service's error list as it came.
    return enviaTrafegus(
        AIdAPI, c, QStringLiteral("cod_viagem"),
        [&](const QString& codigo) {
            // The status and the trip id are written in one statement, so a manifest put at status
            // 1 here also has the id that AtualizarViagem and CancelarViagem need for their
            // address.
            db_.execute(
                QStringLiteral("UPDATE NORAX_VEN.ROMANEIO SET STATUS_MONITORAMENTO = 1,\n"
                               "       ID_VIAGEM_TRAFEGUS = :codigo\n"
                               " WHERE CODIGO_EMPRESA = :empresa AND SEQUENCIAL_ROMANEIO = :romaneio"),
                { { "codigo", codigo }, { "empresa", vCodigoEmpresa },
                    { "romaneio", qlonglong(vSequencialRomaneio) } });
        },
        QString());
}

namespace
{

// The status change of a trip: PUT {"status_viagem": {"id_novo_status": N}}, done on 201.
Chamada mudancaStatus(
    const QString& recurso, const QString& idViagem, int novoStatus, const QString& romaneio)
{
    // The number sent is the service's status and not the manifest's: sending 1 leads to manifest
    // status 2, and sending 2 leads to 3. The caller adds the texts and the callback that stores
    // the manifest's side.
    Chamada c;
    c.recurso = recurso;
    c.rotulo = recurso;
    c.metodo = "PUT";
    c.substituicoes.insert(QStringLiteral(":id_viagem"), idViagem);
    c.corpo = JsonOrdenado::objeto(
        { { "status_viagem", JsonOrdenado::objeto({ { "id_novo_status", novoStatus } }) } });
    c.tipo = Alteracao;
    c.chave = romaneio;
    c.sucesso = [](const RespostaApi& r) { return r.status == 201; };
    return c;
}

} // namespace

// The manifest is read again here, so the address gets the trip id that InserirViagem may have
// stored moments before in the same send. Status 2 is written from the success callback only, so
// after a refusal the manifest stays at 1 and can be resolved later.
bool MonitoramentoViagens::AtualizarViagem(qlonglong AIdAPI, const QString& ARecurso)
{
    const qlonglong romaneio = qlonglong(vSequencialRomaneio);
    const RomaneioViagem r = leRomaneioViagem(db_, vCodigoEmpresa, romaneio);
    Chamada c = mudancaStatus(ARecurso, r.idViagemTrafegus.toString(), 1, textoNumero(vSequencialRomaneio));
    c.progresso = QStringLiteral("Efetivando Viagem");
    c.legendaSucesso = QStringLiteral("Efetivando viagem");
    c.textoSucesso = QStringLiteral("Viagem Efetivada com sucesso!");
    c.legendaFalha = QStringLiteral("Efetivando viagem Pendente");
    c.textoFalha = QStringLiteral("Atenção! Falha na efetivação da viagem - ");
    c.aoSucesso = [&](const RespostaApi&) { gravaStatusMonitoramento(db_, vCodigoEmpresa, romaneio, 2); };
    chamada(AIdAPI, c);
    return true;
}

// The same request as AtualizarViagem with the other status number. Once the manifest is at 3,
// neither resolveViagemTrafegus nor cancelaViagemTrafegus makes another request for it.
bool MonitoramentoViagens::CancelarViagem(qlonglong AIdAPI, const QString& ARecurso)
{
    const qlonglong romaneio = qlonglong(vSequencialRomaneio);
    const RomaneioViagem r = leRomaneioViagem(db_, vCodigoEmpresa, romaneio);
    Chamada c = mudancaStatus(ARecurso, r.idViagemTrafegus.toString(), 2, textoNumero(vSequencialRomaneio));
    c.progresso = QStringLiteral("CancelarViagem");
    c.legendaSucesso = QStringLiteral("Cancelamento viagem");
    c.textoSucesso = QStringLiteral("Viagem Cancelada com sucesso!");
    c.legendaFalha = QStringLiteral("Cancelamento viagem Pendente");
    c.textoFalha = QStringLiteral("Atenção! Falha no cancelamento da viagem - ");
    // Uses the local romaneio by reference, so it has to run within the chamada call below.
    c.aoSucesso = [&](const RespostaApi&) { gravaStatusMonitoramento(db_, vCodigoEmpresa, romaneio, 3); };
    chamada(AIdAPI, c);
    return true;
}

// The four Buscar steps come before the trip is inserted, and the trip is inserted before it is
// made effective. Each step runs only while vErro is false, so after an error the rest are passed
// over and the manifest is still reread. An exception leaves without that reread.
void MonitoramentoViagens::enviaViagemTrafegus(qlonglong AIdAPI)
{
    BuscarVeiculoTrafegus(AIdAPI, QStringLiteral("BuscarVeiculo"));
    if (!vErro)
        BuscarMotorista(AIdAPI, QStringLiteral("BuscarMotorista"));
    // The order of the conditions matters: BuscarAjudante is called only when no error has
    // occurred and the manifest has possuiEntregador set. Here a false result ends the send even
    // if vErro is clear, while the other steps are judged by vErro alone.
    if (!vErro && leAjudantesRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio)).possuiEntregador
        && !BuscarAjudante(AIdAPI, QStringLiteral("BuscarAjudante"))) {
        releRomaneio();
        return;
    }
    if (!vErro)
        BuscarTransportador(AIdAPI, QStringLiteral("BuscarTransportador"));
    if (!vErro)
        InserirViagem(AIdAPI, QStringLiteral("InserirViagem"));
    if (!vErro)
        AtualizarViagem(AIdAPI, QStringLiteral("AtualizarViagem"));
    releRomaneio();
}

// Status 1 is a trip that was inserted but not made effective, for instance because
// AtualizarViagem failed after InserirViagem. Only the status change is repeated, so no second
// trip is created.
void MonitoramentoViagens::resolveViagemTrafegus(qlonglong AIdAPI)
{
    if (statusRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio)) == 1)
        AtualizarViagem(AIdAPI, QStringLiteral("AtualizarViagem"));
    releRomaneio();
}

// Only an inserted or an effective trip is cancelled. At any other status, 3 for one already
// cancelled included, no request is made and the manifest is just reread.
void MonitoramentoViagens::cancelaViagemTrafegus(qlonglong AIdAPI)
{
    const int status = statusRomaneio(db_, vCodigoEmpresa, qlonglong(vSequencialRomaneio));
    if (status == 1 || status == 2)
        CancelarViagem(AIdAPI, QStringLiteral("cancelarViagem"));
    releRomaneio();
}

} // namespace rot::monitoring
