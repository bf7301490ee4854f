#include "export/DiarioExportacao.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace rot
{

namespace
{
Q_LOGGING_CATEGORY(lcDiarioExportacao, "rot.diario.exportacao")
}

void registraExportacao(Database& db, const ParametrosExportacao& p, const LinhasGrade& marcadas,
    const ResultadoExportacao* r, diario::Desfecho desfecho, const QString& mensagem) noexcept
{
    try {
        diario::Entrada e { .empresa = p.empresa,
            .tipo = diario::Tipo::Gerar,
            .origem = p.layout.titulo(),
            .ensaio = p.previa,
            .desfecho = desfecho,
            .mensagem = mensagem };
        if (r) {
            e.pedidos = r->pedidos;
            for (const ArquivoGerado& a : r->arquivos)
                e.conteudos << diario::Conteudo {
                    .sentido = 'E', .nome = QFileInfo(a.caminho).fileName(), .bytes = a.conteudo
                };
        }
        const QString detalhe = r ? r->arquivoPedidos : QString();
        for (int i = 0; i < marcadas.quantidade; ++i) {
            const qlonglong pedido = marcadas.valor(i, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
            if (pedido > 0)
                e.chaves << diario::Chave { .tipo = QStringLiteral("PEDIDO"),
                    .chave = pedido,
                    .desfecho = desfecho,
                    .detalhe = detalhe };
        }
        diario::registra(db, e);
    } catch (const std::exception& erro) {
        qCWarning(lcDiarioExportacao) << "journal entry of an export not written:" << erro.what();
    }
}

} // namespace rot
