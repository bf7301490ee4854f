// `desfazer`: the undo of an imported run, as the tab's "Excluir Rota" does it: what the
// undo will do, the question (answered by --sim), the Ravex refusal, the ERP's undo and
// the closing message. --previa shows what the undo would do and changes nothing. What
// the undo will do is a listing (--formato): the counts, then a row per thing it takes back.
#include "cli/ComumVerbos.h"
#include "cli/Listagem.h"
#include "cli/Saida.h"
#include "cli/Verbos.h"
#include "common/InteracaoRoteirizada.h"
#include "import/RotasImportadas.h"
#include "import/TabelaPreviaDesfazer.h"

namespace rot::cli
{

namespace
{

// Why there is nothing to list (a refusal, a run gone, a preview that failed) in words;
// otherwise the counts and the rows, the counts in the formats for people only.
int escrevePrevia(const Opcoes& opcoes, const retorno::PreviaDesfazer& previa)
{
    const QList<QVector<QVariant>> linhas = retorno::linhasPrevia(previa);
    if (linhas.isEmpty())
        return escreveSaida(retorno::textoPrevia(previa).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    if (opcoes.valor("formato") == QLatin1String("tabela"))
        escreveSaida(retorno::contagemPrevia(previa) + QLatin1Char('\n'));
    return escreveListagem(opcoes, { retorno::camposPrevia(), linhas }, retorno::colunasPrevia(),
        { QStringLiteral("linha"), QStringLiteral("linhas") });
}

} // namespace

int verboDesfazer(const ContextoVerbo& c)
{
    if (c.opcoes.tem("previa")) {
        if (c.opcoes.tem("sim"))
            return c.recusa(QStringLiteral("--previa não desfaz nada: dispensa --sim"));
        return escrevePrevia(c.opcoes, retorno::previaDesfazer(c.db, c.idRetorno, c.empresa));
    }

    InteracaoRoteirizada ui;
    configuraInteracao(ui, c.opcoes.tem("sim"));
    retorno::PassosDesfazer passos;
    passos.mostraPrevia = [&c](const retorno::PreviaDesfazer& previa) { escrevePrevia(c.opcoes, previa); };
    passos.falhaChamada = [&err = c.erros](const QString& falha) {
        err << "Erro ao desfazer: " << falha << '\n';
        err.flush();
    };
    switch (retorno::desfazRetorno(
        c.db, ui, c.idRetorno, c.empresa, retorno::layoutDaEmpresa(c.db, c.empresa), passos)) {
    case retorno::DesfechoDesfazer::Desfeito:
        return SaidaOk;
    case retorno::DesfechoDesfazer::Cancelado:
        c.erros << "Nada foi feito: confirme com --sim.\n";
        return SaidaFalha;
    case retorno::DesfechoDesfazer::RavexNaoPermitido:
        return SaidaFalha;
    case retorno::DesfechoDesfazer::NaoDesfeito: {
        const QVariant motivo
            = c.db.scalar(QStringLiteral("SELECT inconsistencias FROM norax_ven.retorno_roteirizador"
                                         " WHERE id_retorno_roteirizador = :id"),
                { { "id", c.idRetorno } });
        if (!motivo.isNull())
            c.erros << motivo.toString() << '\n';
        return SaidaFalha;
    }
    }
    return SaidaFalha;
}

} // namespace rot::cli
