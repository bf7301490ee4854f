#include "import/TextoRetorno.h"

#include "common/Error.h"
#include "common/Windows1252.h"

namespace rot::retorno
{

namespace
{

const QByteArray kMarcaUtf8 = QByteArrayLiteral("\xEF\xBB\xBF");

// The field as the message shows it: control characters (a NUL byte) written out, so
// the user sees why a field that looks like a number is not one.
QString visivel(const QString& texto)
{
    QString out;
    for (const QChar c : texto)
        out += c.unicode() < 0x20 || c.unicode() == 0x7F
            ? QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'))
            : QString(c);
    return out;
}

// Digits with at most one "." and, where allowed, one leading sign: QString's own
// conversions stop quietly at a NUL byte or accept blanks, and Decimal accepts a sign.
bool soAlgarismos(const QString& texto, Sinal sinal)
{
    qsizetype i = 0;
    if (sinal == Sinal::Permitido && !texto.isEmpty() && (texto.front() == u'-' || texto.front() == u'+'))
        i = 1;
    bool ponto = false;
    for (; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c == u'.' && !ponto)
            ponto = true;
        else if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

[[noreturn]] void recusa(int linha, const QString& campo, const QString& texto, const QString& motivo)
{
    throw Error(naLinha(linha, QStringLiteral("o campo %1 (\"%2\") %3").arg(campo, visivel(texto), motivo)));
}

} // namespace

QStringList linhasDoArquivo(const QByteArray& bytes)
{
    const bool utf8 = bytes.startsWith(kMarcaUtf8);
    QStringList linhas;
    qsizetype inicio = utf8 ? kMarcaUtf8.size() : 0;
    while (inicio < bytes.size()) {
        qsizetype fim = bytes.indexOf('\n', inicio);
        const qsizetype proximo = fim < 0 ? bytes.size() : fim + 1;
        if (fim < 0)
            fim = bytes.size();
        qsizetype corte = fim;
        if (corte > inicio && bytes.at(corte - 1) == '\r')
            --corte;
        const char* linha = bytes.constData() + inicio;
        linhas.append(utf8 ? QString::fromUtf8(linha, corte - inicio) : DeWindows1252(linha, corte - inicio));
        inicio = proximo;
    }
    return linhas;
}

QString naLinha(int linha, const QString& mensagem)
{
    return QStringLiteral("Linha %1: %2").arg(linha).arg(mensagem);
}

Decimal decimalDoCampo(const QString& texto, int linha, const QString& campo, Sinal sinal)
{
    if (sinal == Sinal::Proibido && texto.size() > 1 && texto.startsWith(u'-')
        && soAlgarismos(texto.mid(1), sinal))
        recusa(linha, campo, texto, QStringLiteral("não pode ser negativo."));
    if (soAlgarismos(texto, sinal))
        if (const std::optional<Decimal> valor = Decimal::parse(QStringView(texto)))
            return *valor;
    recusa(linha, campo, texto, QStringLiteral("não é um número válido."));
}

qlonglong inteiroDoCampo(const QString& texto, int linha, const QString& campo)
{
    if (soAlgarismos(texto, Sinal::Proibido))
        if (const std::optional<Decimal> valor = Decimal::parse(QStringView(texto));
            valor && *valor == valor->arredondado(0)) {
            // Whole: its canonical text has no point ("501.0" -> "501").
            bool ok = false;
            const qlonglong inteiro = valor->arredondado(0).toString().toLongLong(&ok);
            if (ok)
                return inteiro;
        }
    recusa(linha, campo, texto, QStringLiteral("não é um número inteiro válido."));
}

} // namespace rot::retorno
