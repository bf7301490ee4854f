#include "host/ErroBanco.h"

#include "common/Error.h"

namespace rot
{

QString TraduzMensagemErro(Database& db, const QString& mensagem)
{
    try {
        const QVariant texto = db.scalar(
            QStringLiteral("SELECT NORAX.PKG_ERRO_MENSAGEM_ERRO(:1) AS mensagem"), { { "1", mensagem } });
        // NULL (or nothing) from the function is no wording at all: keep the raw message.
        return texto.isNull() || texto.toString().isEmpty() ? mensagem : texto.toString();
    } catch (const Error&) {
        return mensagem;
    }
}

bool ehErroContabil(const QString& mensagem)
{
    return mensagem.contains(QStringLiteral("CTB_ONLINE"));
}

void ProcessaInconsistenciaContabil(Database& db, const std::function<void()>& mostraLista)
{
    db.exec(QStringLiteral("SELECT NORAX_FIS.PKG_INCONSISTENCIA_CONTABIL_GRAVA_INCONSISTENCIA()"));
    const auto limpa = [&db] {
        db.exec(QStringLiteral("SELECT NORAX_FIS.PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA()"));
        db.exec(QStringLiteral("DELETE FROM NORAX_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    };
    try {
        mostraLista();
    } catch (...) {
        try {
            limpa();
        } catch (const Error&) {
            // the failure that got us here is the one to report
        }
        throw;
    }
    limpa();
}

QString sqlInconsistencias()
{
    return QStringLiteral("SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) AS DESCRICAO"
                          " FROM NORAX_FIS.INCONSISTENCIA_CONTABILIZACAO I ORDER BY I.DATA, I.ESPECIE");
}

} // namespace rot
