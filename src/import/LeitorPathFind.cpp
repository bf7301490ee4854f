#include "import/LeitorPathFind.h"

#include "import/TextoRetorno.h"

namespace rot::retorno
{

namespace
{

constexpr int kTamanhoCabecalho = 90;

// Characters `de` to `ate` (1-based, both included), trimmed; short lines give what
// they have.
QString campo(const QString& linha, int de, int ate)
{
    return linha.mid(de - 1, ate - de + 1).trimmed();
}

bool ehCabecalho(const QString& linha)
{
    return campo(linha, 1, 7) == QLatin1String("HEADER");
}

RotaRetorno leCabecalho(const QString& linha, int numero)
{
    RotaRetorno rota;
    rota.linha = numero;
    rota.placa = campo(linha, 8, 15);
    rota.entregas = int(inteiroDoCampo(campo(linha, 25, 26), numero, QStringLiteral("número de entregas")));
    rota.km = decimalDoCampo(campo(linha, 76, 83), numero, QStringLiteral("distância"));
    rota.pedagio = decimalDoCampo(campo(linha, 84, 90), numero, QStringLiteral("valor do pedágio"));
    return rota;
}

ParadaRetorno leParada(const QString& linha, int numero, TipoRetorno tipo)
{
    ParadaRetorno p;
    p.linha = numero;
    if (tipo == TipoRetorno::PathFindMonitoramento) {
        p.rotaCodigo = campo(linha, 1, 9);
        p.idRoute = campo(linha, 10, 34);
        p.placa = campo(linha, 35, 42);
        p.ordemCarregamento
            = decimalDoCampo(campo(linha, 44, 46), numero, QStringLiteral("ordem de carregamento"));
        p.cliente = inteiroDoCampo(campo(linha, 47, 61), numero, QStringLiteral("cliente"));
        p.pedido = inteiroDoCampo(campo(linha, 71, 85), numero, QStringLiteral("pedido"));
        p.poi = campo(linha, 87, 101);
        p.latitude = campo(linha, 105, 114);
        p.longitude = campo(linha, 116, 125);
    } else {
        p.placa = campo(linha, 8, 15);
        p.ordemCarregamento
            = decimalDoCampo(campo(linha, 17, 19), numero, QStringLiteral("ordem de carregamento"));
        p.cliente = inteiroDoCampo(campo(linha, 20, 34), numero, QStringLiteral("cliente"));
        p.pedido = inteiroDoCampo(campo(linha, 44, 58), numero, QStringLiteral("pedido"));
        p.latitude = campo(linha, 62, 71);
        p.longitude = campo(linha, 73, 82);
    }
    return p;
}

// The file's first line must be a 90-character header; an empty file has none either.
void confereCabecalho(const QStringList& linhas)
{
    if (linhas.isEmpty() || linhas.first().size() != kTamanhoCabecalho)
        throw ArquivoRecusado(mensagemCabecalhoTamanho());
    if (!ehCabecalho(linhas.first()))
        throw ArquivoRecusado(mensagemCabecalhoSemHeader());
}

} // namespace

QString mensagemCabecalhoTamanho()
{
    return QStringLiteral("Não foi possível importar o arquivo!\rO arquivo selecionado não é válido. "
                          "Cabeçalho com tamanho diferente de 90");
}

QString mensagemCabecalhoSemHeader()
{
    return QStringLiteral(
        "Não foi possível importar o arquivo!\rO arquivo selecionado não é um arquivo de retorno. "
        "Cabeçalho não inicia como HEADER");
}

void conferePrimeiraLinhaPathFind(const QByteArray& primeira)
{
    confereCabecalho(linhasDoArquivo(primeira));
}

RetornoLido leRetornoPathFind(const QByteArray& bytes, TipoRetorno tipo)
{
    const QStringList linhas = linhasDoArquivo(bytes);
    confereCabecalho(linhas);

    RetornoLido lido;
    lido.tipo = tipo;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas[i];
        const int numero = i + 1;
        const bool cabecalho = ehCabecalho(linha);
        if (cabecalho)
            lido.rotas.append(leCabecalho(linha, numero));
        if (linha.contains(QLatin1String("POLY")))
            lido.rotas.last().polyline = linha.mid(16).trimmed();
        else if (!cabecalho)
            lido.rotas.last().paradas.append(leParada(linha, numero, tipo));
    }
    return lido;
}

} // namespace rot::retorno
