#include "export/PlanilhasVisilog.h"

namespace rot
{

namespace
{

// Writes the cells of one row left to right.
class Celulas
{
public:
    Celulas(Planilha& planilha, int linha)
        : planilha_(planilha)
        , linha_(linha)
    {
    }
    Celulas& texto(const QString& valor)
    {
        planilha_.escreveTexto(linha_, coluna_++, valor);
        return *this;
    }
    // The file keeps numbers as doubles: the exact value becomes one here, at the cell.
    Celulas& numero(const Decimal& valor)
    {
        planilha_.escreveNumero(linha_, coluna_++, valor.paraDoubleAproximado());
        return *this;
    }
    // No date (null): the cell is left as it is, without value or format.
    Celulas& data(const QDate& valor)
    {
        if (valor.isValid())
            planilha_.escreveData(linha_, coluna_, valor, Planilha::FormatoData);
        ++coluna_;
        return *this;
    }
    Celulas& vazia()
    {
        ++coluna_;
        return *this;
    }

private:
    Planilha& planilha_;
    int linha_;
    int coluna_ = 0;
};

} // namespace

const QList<ColunaVisilog>& colunasPedidosVisilog()
{
    static const QList<ColunaVisilog> colunas {
        { QStringLiteral("Documento"), 12 },
        { QStringLiteral("CNPJ Cliente"), 15 },
        { QStringLiteral("Nome"), 7 },
        { QStringLiteral("Dt. Registro"), 15 },
        { QStringLiteral("Dt Prevista de Operacao"), 26 },
        { QStringLiteral("Peso"), 7 },
        { QStringLiteral("Volume"), 9 },
        { QStringLiteral("Valor"), 8 },
        { QStringLiteral("Tempo Servico"), 16 },
        { QStringLiteral("Inicio Janela"), 16 },
        { QStringLiteral("Fim Janela"), 13 },
        { QStringLiteral("Endereco"), 11 },
        { QStringLiteral("Numero"), 9 },
        { QStringLiteral("Bairro"), 9 },
        { QStringLiteral("Cidade"), 9 },
        { QStringLiteral("Estado (UF)"), 14 },
        { QStringLiteral("CEP"), 6 },
        { QStringLiteral("Complemento"), 14 },
        { QStringLiteral("Referencia"), 13 },
        { QStringLiteral("Longitude"), 12 },
        { QStringLiteral("Latitude"), 11 },
        { QStringLiteral("Obs."), 7 },
        { QStringLiteral("Tipo Trans (D,I)"), 19 },
        { QStringLiteral("Tipo Operacao"), 16 },
    };
    return colunas;
}

const QList<ColunaVisilog>& colunasClientesVisilog()
{
    static const QList<ColunaVisilog> colunas {
        { QStringLiteral("ID_Entrada"), 13 },
        { QStringLiteral("CNPJ"), 7 },
        { QStringLiteral("Nome"), 7 },
        { QStringLiteral("Endereco"), 11 },
        { QStringLiteral("Numero"), 9 },
        { QStringLiteral("Referencia"), 13 },
        { QStringLiteral("Bairro"), 9 },
        { QStringLiteral("Cidade"), 9 },
        { QStringLiteral("Estado (UF)"), 14 },
        { QStringLiteral("CEP"), 6 },
        { QStringLiteral("Interface"), 12 },
        { QStringLiteral("Complemento"), 14 },
        { QStringLiteral("Latitude"), 11 },
        { QStringLiteral("Longitude"), 12 },
        { QStringLiteral("Tipo Transp (D,I)"), 20 },
        { QStringLiteral("Dt. Registro"), 15 },
        { QStringLiteral("Inicio Janela"), 16 },
        { QStringLiteral("Fim Janela"), 13 },
        { QStringLiteral("Tempo Servico"), 16 },
        { QStringLiteral("Cod. Setor"), 13 },
        { QStringLiteral("Descr. Setor"), 15 },
        { QStringLiteral("Cod. SubSetor"), 16 },
        { QStringLiteral("Descr. SubSetor"), 18 },
        { QStringLiteral("Cod Regiao"), 13 },
        { QStringLiteral("Descr. Regiao"), 16 },
        { QStringLiteral("Obs."), 7 },
        { QStringLiteral("Endere. Transp"), 17 },
        { QStringLiteral("Num. Transp"), 14 },
        { QStringLiteral("CEP Transp"), 13 },
        { QStringLiteral("Bairro Transp"), 16 },
        { QStringLiteral("Cidade Transp"), 16 },
        { QStringLiteral("Estado (UF) Transp"), 21 },
        { QStringLiteral("Complemento Transp"), 21 },
        { QStringLiteral("Nome Transp"), 14 },
        { QStringLiteral("Latitude Transp"), 18 },
        { QStringLiteral("Longitude Transp"), 19 },
    };
    return colunas;
}

void escreveCabecalhoVisilog(Planilha& planilha, const QList<ColunaVisilog>& colunas)
{
    for (int c = 0; c < colunas.size(); ++c) {
        planilha.larguraColuna(c, colunas[c].largura);
        planilha.escreveTexto(0, c, colunas[c].cabecalho);
    }
}

void escreveLinhaVisilog(Planilha& planilha, int linha, const TPedidoRastreador& p)
{
    Celulas(planilha, linha)
        .texto(p.Documento)
        .texto(p.CNPJCliente)
        .texto(p.Nome)
        .vazia() // DTRegistro: never written
        .data(p.DTPrevistaOperacao)
        .numero(p.Peso)
        .numero(p.Volume)
        .numero(p.Valor)
        .numero(p.TempoServico)
        .numero(p.InicioJanela)
        .numero(p.FimJanela)
        .texto(p.Endereco)
        .texto(p.Numero)
        .texto(p.Bairro)
        .texto(p.Cidade)
        .texto(p.EstadoUF)
        .texto(p.CEP)
        .texto(p.Complemento)
        .texto(p.Referencia)
        .numero(p.Longitude)
        .numero(p.Latitude)
        .texto(p.Obs)
        .texto(p.TipoTrans)
        .texto(p.TipoOperacao);
}

void escreveLinhaVisilog(Planilha& planilha, int linha, const TClienteRastreador& c)
{
    Celulas(planilha, linha)
        .texto(c.IDEntrada)
        .texto(c.CNPJ)
        .texto(c.Nome)
        .texto(c.Endereco)
        .texto(c.Numero)
        .texto(c.Referencia)
        .texto(c.Bairro)
        .texto(c.Cidade)
        .texto(c.EstadoUF)
        .texto(c.CEP)
        .texto(c.Interface)
        .texto(c.Complemento)
        .numero(c.Latitude)
        .numero(c.Longitude)
        .texto(c.TipoTransp)
        .texto(c.DTRegistro)
        .numero(c.InicioJanela)
        .numero(c.FimJanela)
        .numero(c.TempoServico)
        .texto(c.CodSetor)
        .texto(c.DescSetor)
        .texto(c.CodSubSetor)
        .texto(c.DescSubSetor)
        .texto(c.CodRegiao)
        .texto(c.DescRegiao)
        .texto(c.Obs)
        .texto(c.EndereTransp)
        .texto(c.NumTransp)
        .texto(c.CepTransp)
        .texto(c.BairroTransp)
        .texto(c.CidadeTransp)
        .texto(c.EstadoUFTransp)
        .texto(c.ComplemTransp)
        .texto(c.NomeTransp)
        .numero(c.LatitudeTransp)
        .numero(c.LongitudeTransp);
}

} // namespace rot
