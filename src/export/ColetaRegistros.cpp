#include "export/ColetaRegistros.h"

#include "common/Decimal.h"
#include "common/Texto.h"
#include "common/TextoValor.h"

#include <QSet>

namespace rot
{

namespace
{

const QString integrado = QStringLiteral("E");

class Linha
{
public:
    Linha(const LinhasGrade& linhas, int linha, const QLocale& locale)
        : linhas_(linhas)
        , linha_(linha)
        , locale_(locale)
    {
    }
    QVariant valor(const QString& campo) const { return linhas_.valor(linha_, campo); }
    QString texto(const QString& campo) const
    {
        return textoValor(valor(campo), FormatoColuna::Texto, locale_);
    }
    // Padded with blanks, never trimmed; a longer value keeps its first characters.
    QString direita(const QString& campo, int largura) const
    {
        return PreencheEsquerda(texto(campo), largura);
    }
    QString esquerda(const QString& campo, int largura) const
    {
        return PreencheDireita(texto(campo), largura);
    }
    QString padrao(const QString& campo, int inteiros, int casas) const
    {
        return FormataDecimal(valor(campo), inteiros, casas, false, locale_);
    }
    // Exact: NUMERIC values keep their digits (the workbook turns them into its cells'
    // doubles itself); FLOAT columns by their shortest text; numeric text as it reads;
    // null or anything else is 0.
    Decimal numero(const QString& campo) const
    {
        const QVariant v = valor(campo);
        if (const auto d = decimalDoValor(v))
            return *d;
        if (v.typeId() == QMetaType::QString)
            if (const auto d = Decimal::parse(QStringView(v.toString()).trimmed()))
                return *d;
        return Decimal();
    }
    QDate data(const QString& campo) const
    {
        const QVariant v = valor(campo);
        return v.isNull() ? QDate() : v.toDate();
    }

private:
    const LinhasGrade& linhas_;
    int linha_;
    const QLocale& locale_;
};

template <typename Registro>
QList<PedidoIntegrado> integrados(const ListaRegistros<Registro>& lista, QString Registro::*numero)
{
    QList<PedidoIntegrado> out;
    for (const auto& r : lista)
        out.append({ (*r).*numero, r->situacaoPedido, r->situacaoIntegracao });
    return out;
}

} // namespace

bool linhaMarcada(const LinhasGrade& linhas, int linha)
{
    const QVariant v = linhas.valor(linha, QStringLiteral("SELECIONADO"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return v.toString().trimmed() == u"1";
}

TPedidoRoteirizador montaPedidoRoteirizador(const LinhasGrade& linhas, int linha, const QLocale& locale)
{
    const Linha l(linhas, linha, locale);
    TPedidoRoteirizador r;
    r.idCliente = l.direita(QStringLiteral("CODIGO_CLIENTE"), 15);
    r.numeroPedido = l.direita(QStringLiteral("SEQUENCIAL_PEDIDO"), 15);
    r.pedidoInativo = l.esquerda(QStringLiteral("PEDIDO_INATIVO"), 1);
    r.peso = l.padrao(QStringLiteral("TOTAL_PESO"), 9, 6);
    r.volume = l.padrao(QStringLiteral("TOTAL_QTDE"), 9, 6);
    r.situacaoPedido = l.texto(QStringLiteral("SITUACAO"));
    r.situacaoIntegracao = integrado;
    return r;
}

TClienteRoteirizador montaClienteRoteirizador(const LinhasGrade& linhas, int linha, const QLocale& locale)
{
    const Linha l(linhas, linha, locale);
    TClienteRoteirizador r;
    r.id = l.direita(QStringLiteral("CODIGO_CLIENTE"), 15);
    r.nome = l.esquerda(QStringLiteral("RAZAO_SOCIAL"), 60);
    r.endereco = l.esquerda(QStringLiteral("ENDERECO"), 50);
    r.cidade = l.esquerda(QStringLiteral("CIDADE"), 30);
    r.estado = l.esquerda(QStringLiteral("ESTADO"), 20);
    r.cep = l.direita(QStringLiteral("CEP"), 10);
    r.telefone = l.direita(QStringLiteral("TELEFONE"), 20);
    r.fax = l.direita(QStringLiteral("FAX"), 20);
    return r;
}

TPedidoRoadnet montaPedidoRoadnet(const LinhasGrade& linhas, int linha, const QLocale& locale)
{
    const Linha l(linhas, linha, locale);
    TPedidoRoadnet r;
    r.numeroPedido = l.direita(QStringLiteral("SEQUENCIAL_PEDIDO"), 15);
    r.codigoCliente = l.direita(QStringLiteral("CODIGO_CLIENTE"), 15);
    r.codigoRepresentante = l.texto(QStringLiteral("CODIGO_REPRESENTANTE"));
    r.nomeRepresentante = l.texto(QStringLiteral("REPRESENTANTE"));
    r.peso = l.padrao(QStringLiteral("TOTAL_PESO"), 1, 3);
    r.quantidade = l.padrao(QStringLiteral("TOTAL_QTDE"), 1, 2);
    r.valor = l.padrao(QStringLiteral("VALOR_TOTAL"), 1, 2);
    r.dataEntrega = l.texto(QStringLiteral("DATA_ENTREGA"));
    r.situacaoPedido = l.texto(QStringLiteral("SITUACAO"));
    r.situacaoIntegracao = integrado;
    return r;
}

TPedidoRastreador montaPedidoRastreador(const LinhasGrade& linhas, int linha, const QLocale& locale)
{
    const Linha l(linhas, linha, locale);
    TPedidoRastreador r;
    r.Documento = l.texto(QStringLiteral("SEQUENCIAL_PEDIDO"));
    r.CNPJCliente = l.texto(QStringLiteral("CODIGO_CLIENTE"));
    r.Nome = l.texto(QStringLiteral("NOME_FANTAZIA")).left(50);
    r.DTPrevistaOperacao = l.data(QStringLiteral("DATA_ENTREGA"));
    r.Peso = l.numero(QStringLiteral("TOTAL_PESO"));
    r.Volume = l.numero(QStringLiteral("TOTAL_QTDE"));
    r.Valor = l.numero(QStringLiteral("VALOR_TOTAL"));
    r.TempoServico = l.numero(QStringLiteral("TEMPO_SERVICO"));
    r.Endereco = l.texto(QStringLiteral("ENDERECO")).left(50);
    r.Numero = l.texto(QStringLiteral("NUMERO"));
    r.Bairro = l.texto(QStringLiteral("BAIRRO")).left(30);
    r.Cidade = l.texto(QStringLiteral("CIDADE")).left(30);
    r.EstadoUF = l.texto(QStringLiteral("UF"));
    r.CEP = l.texto(QStringLiteral("CEP"));
    r.situacaoPedido = l.texto(QStringLiteral("SITUACAO"));
    r.situacaoIntegracao = integrado;
    return r;
}

TClienteRastreador montaClienteRastreador(
    const LinhasGrade& linhas, int linha, const QString& idEntrada, const QLocale& locale)
{
    const Linha l(linhas, linha, locale);
    TClienteRastreador r;
    r.IDEntrada = idEntrada;
    r.CNPJ = l.texto(QStringLiteral("CODIGO_CLIENTE"));
    r.Nome = l.texto(QStringLiteral("RAZAO_SOCIAL")).left(50);
    r.Endereco = l.texto(QStringLiteral("ENDERECO")).left(50);
    r.Numero = l.texto(QStringLiteral("NUMERO"));
    r.Bairro = l.texto(QStringLiteral("BAIRRO")).left(30);
    r.Cidade = l.texto(QStringLiteral("CIDADE")).left(30);
    r.EstadoUF = l.texto(QStringLiteral("UF"));
    r.CEP = l.texto(QStringLiteral("CEP"));
    r.CodRegiao = l.texto(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"));
    r.DescRegiao = l.texto(QStringLiteral("NOME")).left(30);
    r.situacaoIntegracao = integrado;
    return r;
}

RegistrosRoteirizador coletaRoteirizador(const LinhasGrade& linhas, const QLocale& locale)
{
    RegistrosRoteirizador out;
    QSet<QString> clientes; // by id: the first row of a customer wins
    for (int i = 0; i < linhas.quantidade; ++i) {
        if (!linhaMarcada(linhas, i))
            continue;
        out.pedidos.push_back(
            std::make_unique<TPedidoRoteirizador>(montaPedidoRoteirizador(linhas, i, locale)));
        auto cliente = std::make_unique<TClienteRoteirizador>(montaClienteRoteirizador(linhas, i, locale));
        if (!clientes.contains(cliente->id)) {
            clientes.insert(cliente->id);
            out.clientes.push_back(std::move(cliente));
        }
    }
    return out;
}

ListaRegistros<TPedidoRoadnet> coletaPedidosRoadnet(const LinhasGrade& linhas, const QLocale& locale)
{
    ListaRegistros<TPedidoRoadnet> out;
    for (int i = 0; i < linhas.quantidade; ++i)
        if (linhaMarcada(linhas, i))
            out.push_back(std::make_unique<TPedidoRoadnet>(montaPedidoRoadnet(linhas, i, locale)));
    return out;
}

QList<PedidoIntegrado> pedidosIntegrados(const ListaRegistros<TPedidoRoteirizador>& lista)
{
    return integrados(lista, &TPedidoRoteirizador::numeroPedido);
}

QList<PedidoIntegrado> pedidosIntegrados(const ListaRegistros<TPedidoRoadnet>& lista)
{
    return integrados(lista, &TPedidoRoadnet::numeroPedido);
}

QList<PedidoIntegrado> pedidosIntegrados(const ListaRegistros<TPedidoRastreador>& lista)
{
    return integrados(lista, &TPedidoRastreador::Documento);
}

QList<ClienteIntegrado> clientesIntegrados(const ListaRegistros<TClienteRastreador>& lista)
{
    QList<ClienteIntegrado> out;
    for (const auto& c : lista)
        out.append({ c->CNPJ, c->situacaoIntegracao });
    return out;
}

} // namespace rot
