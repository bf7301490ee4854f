#include "import/LeitorRoadnet.h"

#include "common/Error.h"
#include "import/TextoRetorno.h"

#include <algorithm>

namespace rot::retorno
{

namespace
{

constexpr int kCamposRoadnet = 6;

// Digits only: QString::toInt accepts a sign and blanks, and stops quietly at a NUL.
bool algarismos(const QString& parte)
{
    return !parte.isEmpty()
        && std::all_of(parte.cbegin(), parte.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// "YYYY-MM-DD" split at the first two "-", each part a whole number (one-digit month
// and day allowed), and a day of the calendar.
void validaData(const QString& texto, int linha)
{
    const QStringList partes = texto.split(QLatin1Char('-'));
    bool ok = partes.size() == 3 && std::all_of(partes.cbegin(), partes.cend(), algarismos);
    if (ok) {
        bool a = false, m = false, d = false;
        const int ano = partes[0].toInt(&a);
        const int mes = partes[1].toInt(&m);
        const int dia = partes[2].toInt(&d);
        ok = a && m && d && QDate(ano, mes, dia).isValid();
    }
    if (!ok)
        throw Error(
            naLinha(linha, QStringLiteral("a data \"%1\" não é uma data válida (AAAA-MM-DD).").arg(texto)));
}

// One line's stop, with its route's distance and number.
struct LinhaRoadnet {
    ParadaRetorno parada;
    Decimal km;
    Decimal rota;
};

LinhaRoadnet leLinha(const QString& linha, int numero)
{
    QStringList campos = linha.split(QLatin1Char(';'));
    if (campos.size() < kCamposRoadnet)
        throw Error(naLinha(numero,
            QStringLiteral("a linha tem %1 campo(s) separados por \";\"; são necessários %2.")
                .arg(campos.size())
                .arg(kCamposRoadnet)));
    for (QString& c : campos)
        c = c.trimmed();
    LinhaRoadnet l;
    l.parada.linha = numero;
    l.parada.placa = campos[0];
    l.km = decimalDoCampo(
        QString(campos[1]).replace(QLatin1Char(','), QLatin1Char('.')), numero, QStringLiteral("distância"));
    l.parada.ordemCarregamento = decimalDoCampo(campos[2], numero, QStringLiteral("ordem de carregamento"));
    validaData(campos[3], numero);
    l.parada.pedido = inteiroDoCampo(campos[4], numero, QStringLiteral("pedido"));
    // A route number only groups lines: any number, a negative one included.
    l.rota = decimalDoCampo(campos[5], numero, QStringLiteral("rota"), Sinal::Permitido);
    return l;
}

QStringList linhasRoadnet(const QByteArray& bytes)
{
    const QStringList linhas = linhasDoArquivo(bytes);
    if (linhas.isEmpty())
        throw Error(QStringLiteral("O arquivo de retorno está vazio."));
    return linhas;
}

} // namespace

void conferePrimeiraLinhaRoadnet(const QByteArray& primeira)
{
    leLinha(linhasRoadnet(primeira).first(), 1);
}

RetornoLido leRetornoRoadnet(const QByteArray& bytes)
{
    const QStringList linhas = linhasRoadnet(bytes);
    RetornoLido lido;
    lido.tipo = TipoRetorno::Roadnet;
    Decimal rotaAnterior(0);
    for (int i = 0; i < linhas.size(); ++i) {
        const int numero = i + 1;
        const LinhaRoadnet l = leLinha(linhas[i], numero);
        if (l.rota != rotaAnterior) {
            RotaRetorno nova;
            nova.linha = numero;
            nova.placa = l.parada.placa;
            nova.km = l.km;
            lido.rotas.append(nova);
            rotaAnterior = l.rota;
        } else if (lido.rotas.isEmpty()) {
            // Route number 0 before any other: its stops belong to no romaneio.
            RotaRetorno semRota;
            semRota.linha = numero;
            semRota.criaRomaneio = false;
            semRota.placa = l.parada.placa;
            lido.rotas.append(semRota);
        }
        lido.rotas.last().paradas.append(l.parada);
    }
    return lido;
}

} // namespace rot::retorno
