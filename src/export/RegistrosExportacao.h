#pragma once
// The records an export carries and later records as sent, built from the ticked rows
// of the console's order grids. A run keeps them in owned lists (ListaRegistros).
#include "common/Decimal.h"
#include "console/ListaRegistros.h"

#include <QDate>
#include <QString>

namespace rot
{

// Order of layout 1 and of the fixed-width files (key numeroPedido).
struct TPedidoRoteirizador {
    QString idCliente; // right-aligned in 15
    QString numeroPedido; // right-aligned in 15
    QString pedidoInativo; // "S" or blank, 1 character
    QString peso; // "000000000.000000"
    QString volume; // "000000000.000000"
    QString situacaoPedido;
    QString situacaoIntegracao;
};

// Customer of layout 1 (key id; the first row of a customer wins).
struct TClienteRoteirizador {
    QString id; // right-aligned in 15
    QString nome; // left-aligned in 60
    QString endereco; // left-aligned in 50
    QString cidade; // left-aligned in 30
    QString estado; // the state's name, left-aligned in 20
    QString cep; // right-aligned in 10
    QString telefone; // right-aligned in 20
    QString fax; // right-aligned in 20
};

// Order of layout 5 (key numeroPedido).
struct TPedidoRoadnet {
    QString numeroPedido; // right-aligned in 15
    QString codigoCliente; // right-aligned in 15
    QString codigoRepresentante;
    QString nomeRepresentante;
    QString peso; // "0.000"
    QString quantidade; // "0.00"
    QString valor; // "0.00"
    QString dataEntrega;
    QString situacaoPedido;
    QString situacaoIntegracao;
};

// Order of the Visilog workbook (key Documento). Dates never filled stay null; numbers
// keep the digits the database gave (they become the cell's double only in the workbook).
struct TPedidoRastreador {
    QString Documento;
    QString CNPJCliente; // the customer code, not its CNPJ
    QString Nome;
    QDate DTRegistro;
    QDate DTPrevistaOperacao;
    Decimal Peso;
    Decimal Volume;
    Decimal Valor;
    Decimal TempoServico;
    Decimal InicioJanela;
    Decimal FimJanela;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString EstadoUF;
    QString CEP;
    QString Complemento;
    QString Referencia;
    Decimal Longitude;
    Decimal Latitude;
    QString Obs;
    QString TipoTrans;
    QString TipoOperacao;
    QString situacaoPedido;
    QString situacaoIntegracao;
};

// Customer of the Visilog workbook (key CNPJ).
struct TClienteRastreador {
    QString IDEntrada; // "I" new, "A" changed
    QString CNPJ; // the customer code
    QString Nome;
    QString Endereco;
    QString Numero;
    QString Referencia;
    QString Bairro;
    QString Cidade;
    QString EstadoUF;
    QString CEP;
    QString Interface;
    QString Complemento;
    Decimal Latitude;
    Decimal Longitude;
    QString TipoTransp;
    QString DTRegistro;
    Decimal InicioJanela;
    Decimal FimJanela;
    Decimal TempoServico;
    QString CodSetor;
    QString DescSetor;
    QString CodSubSetor;
    QString DescSubSetor;
    QString CodRegiao;
    QString DescRegiao;
    QString Obs;
    QString EndereTransp;
    QString NumTransp;
    QString CepTransp;
    QString BairroTransp;
    QString CidadeTransp;
    QString EstadoUFTransp;
    QString ComplemTransp;
    QString NomeTransp;
    Decimal LatitudeTransp;
    Decimal LongitudeTransp;
    QString situacaoIntegracao;
};

} // namespace rot
