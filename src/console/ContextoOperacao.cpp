#include "console/ContextoOperacao.h"

#include "common/Interacao.h"

namespace rot
{

qlonglong empresaDaLinha(const ContextoOperacao& contexto, int linha)
{
    const QVariant propria = contexto.linhas.valor(linha, QStringLiteral("CODIGO_EMPRESA"));
    return propria.isNull() ? contexto.empresaDasLinhas : propria.toLongLong();
}

QString textoLinhasDeOutraEmpresa(qlonglong empresaLinhas, qlonglong empresaOperacao)
{
    return QStringLiteral("Os registros marcados são da empresa %1, e a operação é da empresa %2. "
                          "Localize os registros da empresa %2 e marque-os novamente.")
        .arg(empresaLinhas)
        .arg(empresaOperacao);
}

void garanteLinhasDaEmpresa(const ContextoOperacao& contexto, Interacao& ui)
{
    for (int i = 0; i < contexto.linhas.quantidade; ++i) {
        const qlonglong empresa = empresaDaLinha(contexto, i);
        if (empresa != 0 && empresa != contexto.empresa)
            ui.recusa(textoLinhasDeOutraEmpresa(empresa, contexto.empresa));
    }
}

} // namespace rot
