#include "import/TextoRetorno.h"

#include "common/Error.h"
#include "common/Windows1252.h"

namespace rot::retorno
{

QStringList linhasDoArquivo(const QByteArray& bytes)
{
    QStringList linhas;
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        qsizetype fim = bytes.indexOf('\n', inicio);
        const qsizetype proximo = fim < 0 ? bytes.size() : fim + 1;
        if (fim < 0)
            fim = bytes.size();
        qsizetype corte = fim;
        if (corte > inicio && bytes.at(corte - 1) == '\r')
            --corte;
        linhas.append(DeWindows1252(bytes.constData() + inicio, corte - inicio));
        inicio = proximo;
    }
    return linhas;
}

QString naLinha(int linha, const QString& mensagem)
{
    return QStringLiteral("Linha %1: %2").arg(linha).arg(mensagem);
}

Decimal decimalDoCampo(const QString& texto, int linha, const QString& campo)
{
    if (const std::optional<Decimal> valor = Decimal::parse(QStringView(texto)))
        return *valor;
    throw Error(
        naLinha(linha, QStringLiteral("o campo %1 (\"%2\") não é um número válido.").arg(campo, texto)));
}

qlonglong inteiroDoCampo(const QString& texto, int linha, const QString& campo)
{
    bool ok = false;
    const qlonglong valor = texto.toLongLong(&ok);
    // toLongLong accepts surrounding blanks; the fields arrive trimmed, so none are left.
    if (!ok || texto.isEmpty() || texto.front().isSpace() || texto.back().isSpace())
        throw Error(naLinha(
            linha, QStringLiteral("o campo %1 (\"%2\") não é um número inteiro válido.").arg(campo, texto)));
    return valor;
}

} // namespace rot::retorno
