#pragma once
// The journal of the integration's runs (NORAX_VEN.ROTEIRIZACAO_DIARIO): one entry per
// run, whatever its outcome, with what it exchanged and the keys it touched, so that
// "what happened to this order?" reads from one place. An entry is written once the run
// has ended (committed or rolled back), in one statement of its own: a failed run is
// journaled after its rollback, and a journal that cannot be written never changes the
// run's outcome.
#include "common/db/Database.h"

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

namespace rot::diario
{

enum class Tipo { Gerar, Carga, Sefaz, Retorno, Desfazer, Monitoramento };
enum class Desfecho { Concluido, Inconsistencias, Recusado, Falhou };

// The codes stored (and read by scheduled jobs): stable.
QString codigo(Tipo tipo);
QString codigo(Desfecho desfecho);

// A file or a body the run exchanged: sent ('E') or received ('R'), as it went, with
// secrets already masked by whoever hands it in.
struct Conteudo {
    char sentido = 'E';
    QString nome;
    QByteArray bytes;
};

// A key the run touched with its own outcome: PEDIDO, ROMANEIO, RETORNO.
struct Chave {
    QString tipo;
    qlonglong chave = 0;
    Desfecho desfecho = Desfecho::Concluido;
    QString detalhe;
};

struct Entrada {
    qlonglong empresa = 0;
    Tipo tipo = Tipo::Gerar;
    QString origem; // the planner or the service
    bool ensaio = false; // a dry run or a preview: nothing of it stayed
    Desfecho desfecho = Desfecho::Concluido;
    QString mensagem;
    std::optional<int> pedidos;
    std::optional<int> rotas;
    std::optional<int> romaneios;
    std::optional<int> rejeitados;
    qlonglong idRetorno = 0; // the return run it is about (0: none)
    QList<Conteudo> conteudos;
    QList<Chave> chaves;
};

// Writes the entry, stamped with the login and the server's time, and gives its id; 0
// when it could not be written (the reason goes to the application's log).
qlonglong registra(Database& db, const Entrada& entrada) noexcept;

} // namespace rot::diario
