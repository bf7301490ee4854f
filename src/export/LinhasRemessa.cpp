#include "export/LinhasRemessa.h"

#include "common/Decimal.h"
#include "common/FormatoRegional.h"
#include "common/Texto.h"
#include "export/FormataCampo.h"

#include <QStringList>

namespace rot
{

namespace
{

// Fixed-width fields are appended one after another.
class Campos
{
public:
    Campos(const Result& r, int linha)
        : r_(r)
        , linha_(linha)
    {
    }
    Campos& a(const QString& campo, int largura)
    {
        return texto(campoRemessa(r_, linha_, campo), 'A', largura);
    }
    Campos& n(const QString& campo, int largura)
    {
        return texto(campoRemessa(r_, linha_, campo), 'N', largura);
    }
    // Accents folded and the special characters the planner does not take removed.
    Campos& dobrado(const QString& campo, int largura)
    {
        return texto(RemoveAcentos(campoRemessa(r_, linha_, campo), true), 'A', largura);
    }
    Campos& brancos(int largura) { return texto(QString(), 'A', largura); }
    Campos& zeros(int largura) { return texto(QString(), 'N', largura); }
    Campos& texto(const QString& valor, char tipo, int largura)
    {
        saida_ += FormataCampo(valor, tipo, largura);
        return *this;
    }
    const QString& linha() const { return saida_; }

private:
    QString saida_;
    const Result& r_;
    int linha_;
};

// The planner's pattern ",0.000": thousands grouped, three decimals.
QString pesoAgrupado(const Result& r, int linha, const QLocale& locale)
{
    return FormataDecimal(r.value(linha, QStringLiteral("PESO_CCO")), 1, 3, true, locale);
}

QString comVirgula(const Result& r, int linha, const QString& campo)
{
    return TrocaCaractere(campoRemessa(r, linha, campo), u'.', u',');
}

} // namespace

QString campoRemessa(const Result& r, int linha, const QString& campo)
{
    const QVariant v = r.value(linha, campo);
    if (ehDecimal(v))
        return v.value<Decimal>().toString(); // NUMERIC: every digit, "." as the query gave it
    return v.isNull() ? QString() : v.toString();
}

QString linhaRemessaCliente(const Result& r, int linha, bool coordenadasComVirgula)
{
    const auto coordenada = [&](const QString& campo) {
        const QString valor = campoRemessa(r, linha, campo);
        return coordenadasComVirgula ? SubstituiTexto(valor, QStringLiteral("."), QStringLiteral(","))
                                     : valor;
    };
    Campos c(r, linha);
    c.texto(QStringLiteral("10"), 'A', 2) // 1
        .dobrado(QStringLiteral("CODIGO_CLIENTE"), 15) // 3
        .dobrado(QStringLiteral("RAZAO_SOCIAL"), 30) // 18
        .dobrado(QStringLiteral("ENDERECO"), 50) // 48
        .dobrado(QStringLiteral("MUNICIPIO"), 30) // 98
        .dobrado(QStringLiteral("BAIRRO"), 30) // 128
        .dobrado(QStringLiteral("ESTADO"), 20) // 158
        .a(QStringLiteral("CEP"), 10) // 178
        .a(QStringLiteral("CANAL"), 5) // 188
        .a(QStringLiteral("SITUACAO"), 1) // 193
        .texto(coordenada(QStringLiteral("LATITUDE")), 'A', 10) // 194
        .brancos(1) // 204
        .texto(coordenada(QStringLiteral("LONGITUDE")), 'A', 10) // 205
        .brancos(1) // 215
        .a(QStringLiteral("HORA_INICIAL"), 4) // 216
        .a(QStringLiteral("HORA_FINAL"), 4) // 220
        .a(QStringLiteral("CNPJ"), 14); // 224
    return c.linha();
}

QString linhaRemessaProduto(const Result& r, int linha)
{
    Campos c(r, linha);
    c.a(QStringLiteral("CODIGO_PRODUTO"), 15) // 1
        .a(QStringLiteral("SEQUENCIAL_LINHA"), 10) // 16
        .a(QStringLiteral("DESCRICAO"), 60) // 26
        .brancos(2) // 86
        .n(QStringLiteral("QUANTIDADE_CAIXA"), 5) // 88
        .n(QStringLiteral("PESO_BRUTO"), 15) // 93
        .n(QStringLiteral("PESO_LIQUIDO"), 15) // 108
        .zeros(15) // 123
        .zeros(15) // 138
        .a(QStringLiteral("SITUACAO"), 1); // 153
    return c.linha();
}

QString cabecalhoRemessaPedido(const Result& r, int linha)
{
    Campos c(r, linha);
    c.brancos(15) // 1
        .brancos(1) // 16
        .brancos(3) // 17
        .a(QStringLiteral("CODIGO_CLIENTE"), 15) // 20
        .a(QStringLiteral("TIPO_ENTREGA"), 1) // 35
        .n(QStringLiteral("ANO"), 4) // 36
        .n(QStringLiteral("MES"), 2) // 40
        .n(QStringLiteral("DIA"), 2) // 42
        .n(QStringLiteral("SEQUENCIAL_PEDIDO"), 15) // 44
        .brancos(3) // 59
        .n(QStringLiteral("CODIGO_REPRESENTANTE"), 8) // 62
        .a(QStringLiteral("NOME_REPRESENTANTE"), 40) // 70
        .n(QStringLiteral("VALOR_TOTAL"), 9); // 110
    return c.linha();
}

QString blocoItemRemessaPedido(const Result& r, int linha)
{
    Campos c(r, linha);
    c.a(QStringLiteral("CODIGO_PRODUTO"), 15) // +0
        .n(QStringLiteral("PESO_BRUTO"), 15) // +15
        .n(QStringLiteral("VOLUME"), 15) // +30
        .zeros(16) // +45
        .n(QStringLiteral("QUANTIDADE_CAIXA"), 7); // +61
    return c.linha();
}

QString linhaRemessaVeiculo(const Result& r, int linha)
{
    Campos c(r, linha);
    c.a(QStringLiteral("NUMERO_PLACA"), 20) // 1
        .n(QStringLiteral("CODIGO"), 15) // 21
        .n(QStringLiteral("SITUACAO"), 3) // 36
        .n(QStringLiteral("CAPACIDADE_CARGA"), 9) // 39
        .zeros(4) // 48
        .zeros(3) // 52
        .zeros(7) // 55
        .n(QStringLiteral("CAPACIDADE_M3"), 10); // 62
    return c.linha();
}

QString linhaProdutoRoadnet(const Result& r, int linha)
{
    return campoRemessa(r, linha, QStringLiteral("CODIGO_PRODUTO")) + u';'
        + campoRemessa(r, linha, QStringLiteral("DESCRICAO")) + u';';
}

QString linhaPedidoRoadnet(const Result& r, int linha, const QLocale& locale)
{
    return QStringList { campoRemessa(r, linha, QStringLiteral("SEQUENCIAL_PEDIDO")),
        campoRemessa(r, linha, QStringLiteral("CODIGO_CLIENTE")),
        campoRemessa(r, linha, QStringLiteral("CODIGO_REPRESENTANTE")),
        campoRemessa(r, linha, QStringLiteral("NOME_REPRESENTANTE")),
        comVirgula(r, linha, QStringLiteral("TOTAL_PESO")), pesoAgrupado(r, linha, locale),
        comVirgula(r, linha, QStringLiteral("TOTAL_QTDE")) }
        .join(u';');
}

QString linhaItemRoadnet(const Result& r, int linha, int numeroLinha, const QLocale& locale)
{
    return QStringList { campoRemessa(r, linha, QStringLiteral("SEQUENCIAL_PEDIDO")),
        campoRemessa(r, linha, QStringLiteral("CODIGO_PRODUTO")),
        comVirgula(r, linha, QStringLiteral("PESO_BRUTO")), pesoAgrupado(r, linha, locale),
        comVirgula(r, linha, QStringLiteral("QUANTIDADE_CAIXA")), QString::number(numeroLinha) }
        .join(u';');
}

} // namespace rot
