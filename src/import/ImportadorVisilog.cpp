#include "import/ImportadorVisilog.h"

namespace rot::retorno
{

ResultadoImportacao importaRetornoVisilog(
    Database& db, const QString& arquivoJSon, const ParametrosImportacao& parametros)
{
    // No route in the period: nothing to import, and no run to record.
    if (semRotasVisilog(arquivoJSon)) {
        ResultadoImportacao vazio;
        vazio.ensaio = parametros.ensaio;
        vazio.semRotas = true;
        return vazio;
    }
    const RetornoLido lido = leRespostaVisilog(arquivoJSon);
    ParametrosImportacao p = parametros;
    p.confirmacao = Confirmacao::PorPedido;
    if (p.nomeArquivo.isEmpty())
        p.nomeArquivo = QString::fromLatin1(kArquivoVisilog);
    return importaRetorno(db, lido, p);
}

} // namespace rot::retorno
