#pragma once
// What the Trafegus and PathFind trip operations read from the database: the manifest
// with its vehicle, driver and assistants, the carrier, the company's own address and
// the delivery places with their freight documents and invoices. Values that go into a
// request come as text, numbers with every digit and "." as the decimal separator.
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace rot
{
class Database;
}

namespace rot::monitoring
{

// Q_Romaneio as the trip operations use it.
struct RomaneioViagem {
    bool encontrado = false;
    qlonglong romaneio = 0;
    QVariant idViagemTrafegus; // null until the trip is inserted
    QString rotaMonitoramentoId; // PathFind's route (the manifest's orders share it)
    int status = 0;
    QString polyline;
    QString placaVeiculo; // without blanks
    QString tipoRodado; // Trafegus's vehicle kind (1, 2, 3, 5, 6, 7; empty when unknown)
    QVariant codigoVeiculo;
    QString cpfCnpjMotorista; // digits
    QString nome; // the driver's
    QVariant idEntidadeMotorista;
};
RomaneioViagem leRomaneioViagem(Database& db, qlonglong empresa, qlonglong romaneio);
// The manifest's trip status at its monitoring service (STATUS_MONITORAMENTO).
void gravaStatusMonitoramento(Database& db, qlonglong empresa, qlonglong romaneio, int status);

// Q_BuscaAjudanteRomaneio: the manifest's first and second driver's assistant.
struct AjudantesRomaneio {
    bool possuiEntregador = false;
    QVariant idEntidadeEntregador;
    QString cpfCnpjEntregador;
    QString entregadorNome;
    QVariant idEntidadeEntregador2;
    QString cpfCnpjEntregador2;
    QString entregadorNome2;
};
AjudantesRomaneio leAjudantesRomaneio(Database& db, qlonglong empresa, qlonglong romaneio);

// Q_InserirViagemTrafegus: the trip's head (carrier, type, load value).
struct ViagemTrafegus {
    bool encontrado = false;
    QString viagCodigoExterno; // the manifest number
    QString viagTtraCodigo; // "2" when an invoice goes to another state, else "1"
    QString documentoTransportador; // the carrier's CNPJ, digits
    QString razaoSocial; // the carrier's
    QString viagValorCarga; // sum of the manifest's invoices
};
ViagemTrafegus leViagemTrafegus(Database& db, qlonglong empresa, qlonglong romaneio);

// Q_VeiculoTrafegus and Q_MotoristaTrafegus: the plates and the drivers' CPFs.
QStringList placasViagemTrafegus(Database& db, qlonglong empresa, qlonglong romaneio);
QStringList motoristasViagemTrafegus(Database& db, qlonglong empresa, qlonglong romaneio);

// An address as Trafegus takes it (origin, delivery places, destination).
struct LocalTrafegus {
    QVariant codigoCliente; // null for the company's own origin
    QString descricao;
    QString logradouro;
    QString numero;
    QString cep;
    QString bairro;
    QString cidade; // origin: the city's name; places: the IBGE code
    QString uf;
    QString latitude;
    QString longitude;
};
// Q_OrigemEmpresaTrafegus: the company, with the coordinates of the customer whose CNPJ
// is the company's.
LocalTrafegus origemEmpresaTrafegus(Database& db, qlonglong empresa);
// Q_LocalEntregaTrafegus: one place per delivery customer, in loading order.
QList<LocalTrafegus> locaisEntregaTrafegus(Database& db, qlonglong empresa, qlonglong romaneio);
// Q_ClienteUltimaEntregaTrafegus: the place of the last delivery (none without orders).
std::optional<LocalTrafegus> ultimaEntregaTrafegus(Database& db, qlonglong empresa, qlonglong romaneio);

struct NotaConhecimento {
    QString numero;
    QString pedido;
    QString valor;
};
struct ConhecimentoTrafegus {
    qlonglong id = 0;
    QString numero;
    QString valor;
    QList<NotaConhecimento> notas; // Q_NFeConhecimentosTrafegus
};
// Q_ConhecimentosTrafegus (Q_ConhecimentoUltimaEntregaTrafegus for the last customer):
// the active freight documents (CT-e) of the manifest for one recipient, with their
// invoices.
QList<ConhecimentoTrafegus> conhecimentosTrafegus(
    Database& db, qlonglong empresa, qlonglong romaneio, qlonglong cliente);

} // namespace rot::monitoring
