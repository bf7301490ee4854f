// `arquivo`: the return file stored with an imported run, written byte for byte to the
// path given (replacing a file there, atomically). Runs without a stored file (Visilog,
// Ravex) fail with a message.
#include "cli/Saida.h"
#include "cli/Verbos.h"
#include "common/PublicacaoArquivo.h"
#include "import/RotasImportadas.h"

namespace rot::cli
{

int verboArquivo(const ContextoVerbo& c)
{
    const std::optional<retorno::ArquivoRetorno> arquivo = retorno::leArquivoRetorno(c.db, c.idRetorno);
    if (!arquivo) {
        c.erros << "Erro: a importação " << c.idRetorno << " não tem arquivo de retorno guardado.\n";
        return SaidaFalha;
    }
    const QString caminho = c.opcoes.valor("saida");
    publicaSubstituindo(caminho, arquivo->bytes);
    return escreveSaida(QStringLiteral("%1 (%2 bytes)\n").arg(caminho).arg(arquivo->bytes.size()));
}

} // namespace rot::cli
