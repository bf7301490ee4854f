#pragma once
// A state tax registration as the NF-e document manager returns it, and the plain text
// reading of its reply: the reply is read tag by tag (first opening to first closing
// tag of a name), not as a document, so any nesting or namespace the service adds does
// not matter.
#include <functional>
#include <QString>
#include <QStringList>

namespace rot::sefaz
{

struct TXMLCadastro {
    QString SituacaoRetorno; // cStat of the answer ("111" one registration, "112" several)
    QString MotivoRetorno; // xMotivo, or the text of a failure
    QString SituacaoCadastro; // cSit: "1" enabled
    QString Nome;
    QString Fantasia;
    QString CNPJ;
    QString IE;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString CEP;
    QString UF;
    QString RegimeApuracao;
    QString CNAE;
    QString XML; // the whole reply

    // Clears every field (the registration query's Inicializa).
    void Inicializa() { *this = {}; }
};

// The text between the first <tag> and the first </tag>; empty when either is missing.
QString GetValueTag(const QString& tag, const QString& texto);
bool FindString(const QString& texto, const QString& parte);

// Replaces HTML character entities (named ones of Latin-1 and the markup characters,
// decimal and hexadecimal references); an unknown entity stays as written.
QString decodificaEntidadesHtml(const QString& texto);

// The city of an IBGE municipality code in a state (empty when unknown).
using CidadePorIbge = std::function<QString(const QString& codigoMunicipio, const QString& uf)>;

// Fills the registration fields of `cadastro` from one infCad block (or a reply holding
// one): names, address, district, city and trade name decoded from entities, CEP as
// digits. The city is xMun when the text has one; when that is empty or "-", the city of
// its cMun code.
void preencheRegistro(const QString& bloco, TXMLCadastro& cadastro, const CidadePorIbge& cidadePorIbge);

// The infCad blocks of a reply, in order.
QStringList blocosInfCad(const QString& resposta);

} // namespace rot::sefaz
