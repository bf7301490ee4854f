#pragma once
// Reading the journal back: the entries of a period (by kind, outcome, order), one
// entry's keys and what it exchanged, and an order's round trip through the runs.
#include "common/db/Database.h"
#include "common/ModeloGrade.h"

#include <QDate>
#include <QList>
#include <QString>

namespace rot::diario
{

struct FiltroDiario {
    qlonglong empresa = 0;
    QDate dataInicial; // days, both ends included
    QDate dataFinal;
    QString tipo; // a kind's code; empty: every kind
    QString desfecho; // an outcome's code; empty: every outcome
    qlonglong pedido = 0; // only the entries that touched this order (0: all)
};

// ID_DIARIO, DATA_HORA, USUARIO, TIPO, ORIGEM, ENSAIO ("Sim"/"Não"), DESFECHO, PEDIDOS,
// ROTAS, ROMANEIOS, REJEITADOS, ID_RETORNO_ROTEIRIZADOR, MENSAGEM; in time order.
Result abreDiario(Database& db, const FiltroDiario& filtro);
QList<ColunaLista> colunasDiario();

// One entry of the company: its keys (TIPO_CHAVE, CHAVE, DESFECHO, DETALHE) and what it
// exchanged (ORDEM, SENTIDO "Enviado"/"Recebido", NOME, BYTES: the size).
Result abreChavesDiario(Database& db, qlonglong empresa, qlonglong idDiario);
QList<ColunaLista> colunasChavesDiario();
Result abreConteudosDiario(Database& db, qlonglong empresa, qlonglong idDiario);
QList<ColunaLista> colunasConteudosDiario();
// The bytes of one content of an entry, as it went (empty when there is none).
QByteArray conteudoDiario(Database& db, qlonglong empresa, qlonglong idDiario, int ordem);

// An order's round trip: every entry that touched it, in time order, with what became of
// the order in each (DATA_HORA, ID_DIARIO, TIPO, ORIGEM, ENSAIO, DESFECHO of the order,
// DETALHE, ID_RETORNO_ROTEIRIZADOR, USUARIO).
Result abreTrajetoPedido(Database& db, qlonglong empresa, qlonglong pedido);
QList<ColunaLista> colunasTrajetoPedido();

} // namespace rot::diario
