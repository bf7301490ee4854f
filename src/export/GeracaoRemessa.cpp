#include "export/GeracaoRemessa.h"

#include "common/Error.h"
#include "export/ArquivoRemessa.h"

namespace rot
{

ResultadoRemessa executaRemessa(Interacao& ui, const QString& assunto, const std::function<QString()>& corpo)
{
    try {
        return { true, corpo() };
    } catch (const Error& e) {
        ui.erro(
            QStringLiteral("Não foi possível gerar o arquivo de remessa para %1! \rOcorreu o seguinte erro: ")
                .arg(assunto)
            + e.message());
        return { false, QString() };
    }
}

Result abreConsultaRemessa(Database& db, const Consulta& consulta, const QVariant& empresa)
{
    Params parametros = consulta.parametros;
    if (!empresa.isNull())
        parametros.bind(QStringLiteral("CODIGO_EMPRESA"), empresa);
    return db.exec(consulta.sql, parametros);
}

void iniciaProgressoRemessa(Interacao& ui, int maximo, const QString& caminho)
{
    ui.progressoInicia(maximo, QStringLiteral("..."));
    ui.processaEventos();
    ui.progressoAvanca(0, QStringLiteral("Gerando arquivo ") + caminho + QStringLiteral("..."));
}

QString geraArquivoRemessa(Database& db, Interacao& ui, const DestinoRemessa& destino, const QString& base,
    const Result& linhas, const std::function<QString(int linha)>& linha)
{
    const QString caminho = destino.proximoNome(db, base);
    iniciaProgressoRemessa(ui, linhas.rowCount(), caminho);
    TextoRemessa texto;
    for (int i = 0; i < linhas.rowCount(); ++i) {
        ui.progressoAvanca(i);
        texto.linha(linha(i));
        ui.processaEventos();
    }
    return destino.publica(db, base, caminho, texto.bytes());
}

QHash<qlonglong, QList<int>> itensPorPedido(const Result& itens)
{
    QHash<qlonglong, QList<int>> out;
    const int coluna = itens.columnIndex(QStringLiteral("SEQUENCIAL_PEDIDO"));
    for (int i = 0; i < itens.rowCount(); ++i)
        out[itens.value(i, coluna).toLongLong()].append(i);
    return out;
}

} // namespace rot
