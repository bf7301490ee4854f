#include "quedas/CorteComandos.h"

#include "support/db/RelayComandos.h"
#include "support/db/RetratoBanco.h"

#include <gtest/gtest.h>

#include <optional>
#include <QDir>
#include <QFile>

namespace rot::test
{

namespace
{

struct Rodada {
    RetratoBanco antes;
    RetratoBanco depois;
    Execucao execucao;
    int comandos = 0;
    bool cortou = false;
    int arquivos = 0;
};

} // namespace

QString gravaNaPasta(const QTemporaryDir& pasta, const QString& nome, const QByteArray& bytes)
{
    const QString caminho = pasta.filePath(nome);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << caminho.toStdString();
    return caminho;
}

AmbienteCli ambienteCorte(const QString& conninfo, const QTemporaryDir& pasta, const QStringList& variaveis)
{
    AmbienteCli ambiente;
    ambiente.conninfo = conninfo;
    ambiente.arquivoConfig = pasta.filePath(QStringLiteral("nenhum.ini"));
    ambiente.variaveis = variaveis;
    return ambiente;
}

namespace
{

// The scenario, then the run through the relay (cut after `limite` statements, if any).
// The scenario's folder is the same in every round (a path the scenario may store), emptied.
Rodada rodada(const CasoCorte& caso, std::optional<int> limite, const QTemporaryDir& pasta)
{
    Rodada r;
    QDir(pasta.path()).removeRecursively();
    QDir().mkpath(pasta.path());
    TestDatabase banco;
    const QStringList argumentos = caso.prepara(banco, pasta);
    r.antes = retratoDoBanco(banco.db());
    {
        RelayComandos relay(limite);
        EXPECT_TRUE(relay.ok());
        r.execucao
            = executaCli(argumentos, ambienteCorte(relay.conninfo(banco.name()), pasta, caso.variaveis));
        r.comandos = relay.comandos();
        r.cortou = relay.cortou();
    }
    r.depois = retratoDoBanco(banco.db());
    if (!caso.publica.isEmpty())
        r.arquivos = int(QDir(pasta.filePath(caso.publica)).entryList(QDir::Files).size());
    return r;
}

RetratoBanco sem(RetratoBanco retrato, const QStringList& tabelas)
{
    for (const QString& t : tabelas)
        retrato.remove(t);
    return retrato;
}

} // namespace

void confereCortes(const CasoCorte& caso)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const Rodada inteira = rodada(caso, std::nullopt, pasta);
    ASSERT_EQ(inteira.execucao.codigo, 0)
        << inteira.execucao.saida.toStdString() << inteira.execucao.erros.toStdString();
    ASSERT_GT(inteira.comandos, 0);
    ASSERT_NE(inteira.antes, inteira.depois) << "the uncut run changed nothing";
    if (!caso.publica.isEmpty()) {
        ASSERT_GT(inteira.arquivos, 0);
    }

    for (int n = 0; n < inteira.comandos; ++n) {
        const Rodada r = rodada(caso, n, pasta);
        const std::string onde = "cut after " + std::to_string(n) + " of " + std::to_string(inteira.comandos)
            + " statements: " + r.execucao.erros.trimmed().toStdString();
        ASSERT_EQ(r.antes, inteira.antes) << "the scenario is not the same each time: "
                                          << tabelasDiferentes(inteira.antes, r.antes).toStdString();
        EXPECT_TRUE(r.cortou) << onde;
        const RetratoBanco depois = sem(r.depois, caso.alheias);
        const RetratoBanco antes = sem(inteira.antes, caso.alheias);
        const RetratoBanco todo = sem(inteira.depois, caso.alheias + caso.comHora);
        const bool nada = depois == antes;
        const bool tudo = sem(depois, caso.comHora) == todo;
        // What follows the run's commit (its journal entry, the session's key lists emptied
        // once the work is over) may be lost with the session: the run is whole then, and
        // the tool may report it done.
        if (!tudo)
            EXPECT_NE(r.execucao.codigo, 0) << "the tool reported success; " << onde;
        EXPECT_TRUE(nada || tudo) << onde << "\n  differs from before in: "
                                  << tabelasDiferentes(antes, depois).toStdString()
                                  << "\n  differs from the whole run in: "
                                  << tabelasDiferentes(todo, sem(depois, caso.comHora)).toStdString();
        if (!caso.publica.isEmpty()) {
            EXPECT_EQ(r.arquivos, tudo ? inteira.arquivos : 0) << "published files; " << onde;
        }
    }
}

} // namespace rot::test
