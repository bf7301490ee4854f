#include "export/InteracaoAdiada.h"

namespace rot
{

Resposta InteracaoAdiada::mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes)
{
    if (tipo == TipoMensagem::Informacao && botoes == Botoes::Ok) {
        adiadas_.append(texto);
        return Resposta::Ok;
    }
    return destino_.mensagem(texto, tipo, botoes);
}

void InteracaoAdiada::libera()
{
    const QStringList mensagens = std::exchange(adiadas_, {});
    for (const QString& texto : mensagens)
        destino_.informa(texto);
}

} // namespace rot
