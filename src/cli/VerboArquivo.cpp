// `arquivo`: the return file stored with an imported run, written byte for byte to the
// path given (replacing a file there, atomically). Runs without a stored file (Visilog,
// Ravex) fail with a message.
#include "cli/Opcoes.h"
#include "cli/RetornoCli.h"
#include "cli/Verbos.h"
#include "common/PublicacaoArquivo.h"
#include "import/RotasImportadas.h"

#include <QTextStream>

namespace rot::cli
{

int verboArquivo(const QStringList& argumentos)
{
    Opcoes opcoes(argumentos.value(0),
        QStringLiteral("Grava o arquivo de retorno guardado com uma importação no caminho informado."),
        { opcaoEmpresa(), opcaoRetorno(),
            { .nome = "saida",
                .valor = "CAMINHO",
                .descricao = "Onde gravar o arquivo.",
                .obrigatoria = true },
            opcaoDsn() });
    if (const std::optional<int> saida = leArgumentos(opcoes, argumentos))
        return *saida;
    int saida = SaidaOk;
    std::optional<RetornoDaEmpresa> run = abreRetornoDaEmpresa(opcoes, argumentos.value(0), saida);
    if (!run)
        return saida;
    const std::optional<retorno::ArquivoRetorno> arquivo
        = retorno::leArquivoRetorno(*run->db, run->idRetorno);
    if (!arquivo) {
        QTextStream(stderr) << "Erro: a importação " << run->idRetorno
                            << " não tem arquivo de retorno guardado.\n";
        return SaidaFalha;
    }
    publicaSubstituindo(opcoes.valor("saida"), arquivo->bytes);
    return escreveSaida(
        QStringLiteral("%1 (%2 bytes)\n").arg(opcoes.valor("saida")).arg(arquivo->bytes.size()));
}

} // namespace rot::cli
