#pragma once
// The batch tool's command line, strictly: every option is known, given once and has
// its value; errors and help speak Portuguese and name the verb. Values are checked with
// the readers below (dates only as AAAA-MM-DD, nothing cut off), by the step every verb
// goes through (ExecucaoVerbo.h) and by the verbs' own checks.
#include <optional>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace rot::cli
{

struct Opcao {
    QString nome; // without "--"
    QString valor = {}; // name of the value in the help; empty for a switch
    QString descricao = {};
    bool obrigatoria = false;
    QString padrao = {}; // the value when not given
};

class Opcoes
{
public:
    // `comando`: "roteirizacao-cli VERBO", as help and errors name it.
    Opcoes(QString comando, QString descricao, QList<Opcao> opcoes);

    // Reads the arguments that follow the verb. False, with erro() set, when they are
    // not understood; --help/-h is always known.
    bool le(const QStringList& argumentos);
    const QString& erro() const { return erro_; }
    bool ajudaPedida() const { return ajuda_; }
    QString textoAjuda() const;

    bool tem(const QString& nome) const { return valores_.contains(nome); }
    QString valor(const QString& nome) const;

private:
    const Opcao* opcao(const QString& nome) const;

    QString comando_;
    QString descricao_;
    QList<Opcao> opcoes_;
    QHash<QString, QString> valores_;
    QString erro_;
    bool ajuda_ = false;
};

// An option's description as help and the manual show it: marked required, or with its default.
QString descricaoOpcao(const Opcao& opcao);
// Its form: "--nome VALOR", or "--nome" for a switch.
QString formaOpcao(const Opcao& opcao);

// The options most verbs share: --empresa, the period --de/--ate (both required) and --dsn.
Opcao opcaoEmpresa();
Opcao opcaoDe();
Opcao opcaoAte();
Opcao opcaoDsn();

// Reads a verb's arguments (the first being the name it was called by): nothing when the
// verb goes on; the exit code when the help was printed (SaidaOk) or the arguments were
// refused (SaidaArgumentos, with the reason on standard error).
std::optional<int> leArgumentos(Opcoes& opcoes, const QStringList& argumentos);
// Refuses the arguments for `motivo`; returns SaidaArgumentos.
int recusaArgumentos(const QString& comando, const QString& motivo);
// Why a verb's checks refuse its arguments; nothing when they are accepted.
using Recusa = std::optional<QString>;

// A date written exactly AAAA-MM-DD (and a real day of the calendar).
std::optional<QDate> dataEstrita(const QString& texto);

// --empresa as a company code; empty, with `erro` set, when it is not a positive number.
std::optional<qlonglong> leEmpresa(const Opcoes& opcoes, QString& erro);

// The period of --de and --ate, both days included; empty, with `erro` set, when either
// is not a date or it ends before it starts.
struct Periodo {
    QDate inicio;
    QDate fim;
};
std::optional<Periodo> lePeriodo(const Opcoes& opcoes, QString& erro);

} // namespace rot::cli
