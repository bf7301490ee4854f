#include "import/RetornoRepetido.h"

namespace rot::retorno
{

std::optional<ImportacaoAnterior> importacaoAnterior(Database& db, qlonglong empresa, const QByteArray& bytes)
{
    // The length first: it comes from the stored value's header, so only a file of the
    // same size is compared byte for byte.
    const Result r = db.exec(QStringLiteral("SELECT ID_RETORNO_ROTEIRIZADOR, DATA_IMPORTACAO, NOME_ARQUIVO\n"
                                            "  FROM NORAX_VEN.RETORNO_ROTEIRIZADOR\n"
                                            " WHERE CODIGO_EMPRESA = CAST(:empresa AS integer)\n"
                                            "   AND octet_length(ARQUIVO) = CAST(:tamanho AS integer)\n"
                                            "   AND ARQUIVO = decode(:arquivo, 'base64')\n"
                                            " ORDER BY ID_RETORNO_ROTEIRIZADOR\n"
                                            " LIMIT 1"),
        { { QStringLiteral("empresa"), empresa }, { QStringLiteral("tamanho"), bytes.size() },
            { QStringLiteral("arquivo"), QString::fromLatin1(bytes.toBase64()) } });
    if (r.empty())
        return std::nullopt;
    return ImportacaoAnterior { .idRetorno = r.value(0, 0).toLongLong(),
        .dataImportacao = r.value(0, 1).toDateTime(),
        .nomeArquivo = r.value(0, 2).toString() };
}

QString descricaoRepetido(const QString& nomeArquivo, const ImportacaoAnterior& anterior)
{
    return QStringLiteral("O arquivo \"%1\" já foi importado na rota %2, em %3, e a rota não foi desfeita.")
        .arg(nomeArquivo)
        .arg(anterior.idRetorno)
        .arg(anterior.dataImportacao.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

} // namespace rot::retorno
