// `desfazer`: the undo of an imported run, as the tab's "Excluir Rota" does it: what the
// undo would release, the question (answered by --sim), the Ravex refusal, the ERP's
// undo and the closing message. --previa shows what would be released and changes nothing.
#include "cli/ComumVerbos.h"
#include "cli/Opcoes.h"
#include "cli/RetornoCli.h"
#include "cli/Verbos.h"
#include "common/InteracaoRoteirizada.h"
#include "import/RotasImportadas.h"

#include <QTextStream>

namespace rot::cli
{

int verboDesfazer(const QStringList& argumentos)
{
    Opcoes opcoes(argumentos.value(0),
        QStringLiteral("Desfaz uma importação de retorno: o ERP remove os seus romaneios e os pedidos voltam "
                       "para a lista de pendentes; recusa quando um romaneio já foi expedido ou faturado "
                       "(o motivo fica nas inconsistências da importação)."),
        { opcaoEmpresa(), opcaoRetorno(),
            { .nome = "sim", .descricao = "Confirma o desfazer (sem ela, nada é feito)." },
            { .nome = "previa", .descricao = "Só mostra o que seria desfeito; nada muda." }, opcaoDsn() });
    if (const std::optional<int> saida = leArgumentos(opcoes, argumentos))
        return *saida;
    int saida = SaidaOk;
    std::optional<RetornoDaEmpresa> run = abreRetornoDaEmpresa(opcoes, argumentos.value(0), saida);
    if (!run)
        return saida;
    Database& db = *run->db;

    if (opcoes.tem("previa")) {
        if (opcoes.tem("sim"))
            return recusaArgumentos(
                argumentos.value(0), QStringLiteral("--previa não desfaz nada: dispensa --sim"));
        return escreveSaida(
            retorno::textoPrevia(retorno::previaDesfazer(db, run->idRetorno)).join(QLatin1Char('\n'))
            + QLatin1Char('\n'));
    }

    InteracaoRoteirizada ui;
    configuraInteracao(ui, opcoes.tem("sim"));
    QTextStream err(stderr);
    retorno::PassosDesfazer passos;
    passos.mostraPrevia = [](const retorno::PreviaDesfazer& previa) {
        escreveSaida(retorno::textoPrevia(previa).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    };
    passos.falhaChamada = [&err](const QString& falha) {
        err << "Erro ao desfazer: " << falha << '\n';
        err.flush();
    };
    switch (
        retorno::desfazRetorno(db, ui, run->idRetorno, retorno::layoutDaEmpresa(db, run->empresa), passos)) {
    case retorno::DesfechoDesfazer::Desfeito:
        return SaidaOk;
    case retorno::DesfechoDesfazer::Cancelado:
        err << "Nada foi feito: confirme com --sim.\n";
        return SaidaFalha;
    case retorno::DesfechoDesfazer::RavexNaoPermitido:
        return SaidaFalha;
    case retorno::DesfechoDesfazer::NaoDesfeito: {
        const QVariant motivo
            = db.scalar(QStringLiteral("SELECT inconsistencias FROM norax_ven.retorno_roteirizador"
                                       " WHERE id_retorno_roteirizador = :id"),
                { { "id", run->idRetorno } });
        if (!motivo.isNull())
            err << motivo.toString() << '\n';
        return SaidaFalha;
    }
    }
    return SaidaFalha;
}

} // namespace rot::cli
