#pragma once
// A run of "Gerar" is all or nothing, files and records together: its records go in one
// transaction, its files are published before the commit, and a failure (of a writer,
// of publishing, of recording, of the commit) undoes the records and takes back exactly
// the files this run published, never a file of an earlier run.
#include <QString>
#include <QStringList>

namespace rot
{

class Interacao;
class Transaction;

// The files one run published, removed when the run leaves scope without confirming
// them (after its commit).
class ArquivosDaExecucao
{
public:
    ArquivosDaExecucao() = default;
    ~ArquivosDaExecucao(); // never throws
    ArquivosDaExecucao(const ArquivosDaExecucao&) = delete;
    ArquivosDaExecucao& operator=(const ArquivosDaExecucao&) = delete;

    void registra(const QString& caminho) { publicados_.append(caminho); }
    // The run was committed: its files stay.
    void confirma() { confirmado_ = true; }
    // Removes the run's files now; returns those still in the folder.
    QStringList retira();

private:
    QStringList publicados_;
    bool confirmado_ = false;
};

// Undoes a failed run: its records rolled back, its files removed, and the user told
// what is left: nothing ("Nenhum arquivo foi gravado e nenhum pedido foi registrado como
// enviado."), or the files that could not be removed.
void desfazExecucao(Interacao& ui, Transaction& transacao, ArquivosDaExecucao& arquivos);

} // namespace rot
