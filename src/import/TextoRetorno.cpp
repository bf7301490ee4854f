#include "import/TextoRetorno.h"

#include "common/Error.h"

namespace rot::retorno {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unused codes stay as
// their Latin-1 control characters.
constexpr char16_t kAlto[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

QString deWindows1252(const char* dados, qsizetype tamanho)
{
    QString texto(tamanho, Qt::Uninitialized);
    QChar* saida = texto.data();
    for (qsizetype i = 0; i < tamanho; ++i) {
        const auto b = static_cast<unsigned char>(dados[i]);
        saida[i] = b >= 0x80 && b < 0xA0 ? QChar(kAlto[b - 0x80]) : QChar(b);
    }
    return texto;
}

} // namespace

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
        linhas.append(deWindows1252(bytes.constData() + inicio, corte - inicio));
        inicio = proximo;
    }
    return linhas;
}

QString naLinha(int linha, const QString& mensagem) { return QStringLiteral("Linha %1: %2").arg(linha).arg(mensagem); }

Decimal decimalDoCampo(const QString& texto, int linha, const QString& campo)
{
    if (const std::optional<Decimal> valor = Decimal::parse(QStringView(texto)))
        return *valor;
    throw Error(naLinha(linha, QStringLiteral("o campo %1 (\"%2\") não é um número válido.").arg(campo, texto)));
}

qlonglong inteiroDoCampo(const QString& texto, int linha, const QString& campo)
{
    bool ok = false;
    const qlonglong valor = texto.toLongLong(&ok);
    // toLongLong accepts surrounding blanks; the fields arrive trimmed, so none are left.
    if (!ok || texto.isEmpty() || texto.front().isSpace() || texto.back().isSpace())
        throw Error(naLinha(linha, QStringLiteral("o campo %1 (\"%2\") não é um número inteiro válido.").arg(campo, texto)));
    return valor;
}

} // namespace rot::retorno
