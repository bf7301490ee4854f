#include "import/LeitorRoadnet.h"

#include "common/Error.h"
#include "import/TextoRetorno.h"

namespace rot::retorno
{

namespace
{

constexpr int kCamposRoadnet = 6;

// "YYYY-MM-DD" split at the first two "-", each part a whole number (one-digit month
// and day allowed), and a day of the calendar.
void validaData(const QString& texto, int linha)
{
    const QStringList partes = texto.split(QLatin1Char('-'));
    bool ok = partes.size() == 3;
    int ano = 0, mes = 0, dia = 0;
    if (ok) {
        bool a = false, m = false, d = false;
        ano = partes[0].toInt(&a);
        mes = partes[1].toInt(&m);
        dia = partes[2].toInt(&d);
        ok = a && m && d && QDate(ano, mes, dia).isValid();
    }
    if (!ok)
        throw Error(
            naLinha(linha, QStringLiteral("a data \"%1\" não é uma data válida (AAAA-MM-DD).").arg(texto)));
}

} // namespace

RetornoLido leRetornoRoadnet(const QByteArray& bytes)
{
    const QStringList linhas = linhasDoArquivo(bytes);
    if (linhas.isEmpty())
        throw Error(QStringLiteral("O arquivo de retorno está vazio."));
    RetornoLido lido;
    lido.tipo = TipoRetorno::Roadnet;
    Decimal rotaAnterior(0);
    for (int i = 0; i < linhas.size(); ++i) {
        const int numero = i + 1;
        QStringList campos = linhas[i].split(QLatin1Char(';'));
        if (campos.size() < kCamposRoadnet)
            throw Error(naLinha(numero,
                QStringLiteral("a linha tem %1 campo(s) separados por \";\"; são necessários %2.")
                    .arg(campos.size())
                    .arg(kCamposRoadnet)));
        for (QString& c : campos)
            c = c.trimmed();
        ParadaRetorno parada;
        parada.linha = numero;
        parada.placa = campos[0];
        const Decimal km = decimalDoCampo(QString(campos[1]).replace(QLatin1Char(','), QLatin1Char('.')),
            numero, QStringLiteral("distância"));
        parada.ordemCarregamento = decimalDoCampo(campos[2], numero, QStringLiteral("ordem de carregamento"));
        validaData(campos[3], numero);
        parada.pedido = inteiroDoCampo(campos[4], numero, QStringLiteral("pedido"));
        const Decimal rota = decimalDoCampo(campos[5], numero, QStringLiteral("rota"));

        if (rota != rotaAnterior) {
            RotaRetorno nova;
            nova.linha = numero;
            nova.placa = parada.placa;
            nova.km = km;
            lido.rotas.append(nova);
            rotaAnterior = rota;
        } else if (lido.rotas.isEmpty()) {
            // Route number 0 before any other: its stops belong to no romaneio.
            RotaRetorno semRota;
            semRota.linha = numero;
            semRota.criaRomaneio = false;
            semRota.placa = parada.placa;
            lido.rotas.append(semRota);
        }
        lido.rotas.last().paradas.append(parada);
    }
    return lido;
}

} // namespace rot::retorno
