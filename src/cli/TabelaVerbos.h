#pragma once
// Every verb of the batch tool in one table: what the list of verbs, each verb's help and
// a manual read (name, summary, description, options), and what the common step reads
// and checks before the verb's body runs (ExecucaoVerbo.h).
#include "cli/ContextoVerbo.h"
#include "cli/Opcoes.h"

#include <span>

namespace rot::cli
{

// How the common step reads --de and --ate.
enum class PeriodoVerbo {
    Nenhum, // the verb reads no period
    Obrigatorio, // both required, read right after --empresa
    SeInformado, // read after the verb's own checks, when they were given
};

struct DefinicaoVerbo {
    QString nome;
    QString resumo; // one line in the list of verbs
    QString descricao;
    QList<Opcao> opcoes;
    PeriodoVerbo periodo = PeriodoVerbo::Nenhum;
    // --retorno names an imported run, checked to be the company's once connected.
    bool retorno = false;
    // The verb's own checks of its options, before the connection is opened: `confereAntes`
    // before --empresa is read (the choice among its operations), `confere` after it.
    Recusa (*confereAntes)(const Opcoes&) = nullptr;
    Recusa (*confere)(const Opcoes&) = nullptr;
    int (*executa)(const ContextoVerbo&) = nullptr;
};

// In the order the list of verbs shows them.
std::span<const DefinicaoVerbo> tabelaVerbos();
// Null when no verb has that name.
const DefinicaoVerbo* procuraVerbo(const QString& nome);

} // namespace rot::cli
