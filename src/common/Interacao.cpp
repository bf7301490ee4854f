#include "common/Interacao.h"

#include "common/Error.h"

namespace rot
{

bool Interacao::confirma(const QString& pergunta)
{
    return mensagem(pergunta, TipoMensagem::Confirmacao, Botoes::SimNao) == Resposta::Sim;
}

void Interacao::recusa(const QString& motivo)
{
    mensagem(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! ") + motivo, TipoMensagem::Erro);
    throw Abort();
}

} // namespace rot
