#pragma once
// The shape every Ravex operation of the master-data and order sends shares: its resource
// as the failure's label, the success test (status 200, "success" true and an id in
// "data") and the red line's ending.
#include "monitoring/MonitoramentoViagens.h"

namespace rot::monitoring::detalhe
{

inline const QString kFimFalhaCadastro = QStringLiteral(", verifique no console de integração");
inline const QString kFimFalhaPedido = QStringLiteral(", verique no console de integração");

// Status 200, "success" true and an id in "data": an answer without an id would be stored
// as an empty one and never sent again.
inline bool sucessoComIdRavex(const RespostaApi& r)
{
    return r.sucessoRavex() && !r.valor(QStringLiteral("data")).isEmpty();
}

inline Chamada chamadaRavex(const QString& recurso, const QString& progresso, const QString& legendaFalha,
    const QString& textoFalha, const QString& fimFalha = kFimFalhaCadastro)
{
    Chamada c;
    c.recurso = recurso;
    c.rotulo = recurso;
    c.progresso = progresso;
    c.legendaFalha = legendaFalha;
    c.textoFalha = textoFalha;
    c.fimFalha = fimFalha;
    c.sucesso = sucessoComIdRavex;
    return c;
}

} // namespace rot::monitoring::detalhe
