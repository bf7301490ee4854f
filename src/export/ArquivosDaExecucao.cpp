#include "export/ArquivosDaExecucao.h"

#include "common/db/Database.h"
#include "common/Interacao.h"

#include <QFile>
#include <QFileInfo>

namespace rot
{

ArquivosDaExecucao::~ArquivosDaExecucao()
{
    if (!confirmado_)
        retira();
}

QStringList ArquivosDaExecucao::retira()
{
    QStringList restantes;
    for (const QString& caminho : std::as_const(publicados_))
        if (!QFile::remove(caminho) && (QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink()))
            restantes.append(caminho);
    publicados_ = restantes;
    return restantes;
}

void desfazExecucao(Interacao& ui, Transaction& transacao, ArquivosDaExecucao& arquivos)
{
    try {
        transacao.rollback();
    } catch (...) {
        // a connection that is gone took the transaction with it
    }
    const QStringList restantes = arquivos.retira();
    if (restantes.isEmpty())
        ui.avisa(QStringLiteral("Nenhum arquivo foi gravado e nenhum pedido foi registrado como enviado."));
    else
        ui.avisa(
            QStringLiteral("Nenhum pedido foi registrado como enviado, mas não foi possível remover o(s) "
                           "arquivo(s) gerado(s): %1. Remova-o(s) antes que o roteirizador o(s) leia.")
                .arg(restantes.join(QStringLiteral(", "))));
}

} // namespace rot
