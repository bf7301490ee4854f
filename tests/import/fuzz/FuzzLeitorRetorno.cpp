// libFuzzer target of a return file reader (built once per reader, ROT_FUZZ_LEITOR). Any
// bytes either read as routes or are refused with rot::Error, and besides:
//   - an accepted file reads the same a second time, and its first line passes the check
//     made before the rest is read;
//   - every stop belongs to a route, and its order field is digits only (a ".0" tail
//     allowed) naming the very order read;
//   - a refusal names a line of the file ("Linha N: "), the lines before it are accepted
//     and the file cut after it is refused with the same message; only an empty file or
//     a bad PathFind header is refused without a line.
#include "common/Error.h"
#include "import/LeitorPathFind.h"
#include "import/LeitorRoadnet.h"
#include "import/TextoRetorno.h"
#include "support/fuzz/Propriedade.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QRegularExpression>

using namespace rot::retorno;
using rot::fuzz::exige;

namespace
{

RetornoLido le(const QByteArray& bytes)
{
#if ROT_FUZZ_LEITOR == 1
    return leRetornoRoadnet(bytes);
#elif ROT_FUZZ_LEITOR == 2
    return leRetornoPathFind(bytes, TipoRetorno::PathFind);
#else
    return leRetornoPathFind(bytes, TipoRetorno::PathFindMonitoramento);
#endif
}

void confereInicio(const QByteArray& primeira)
{
#if ROT_FUZZ_LEITOR == 1
    conferePrimeiraLinhaRoadnet(primeira);
#else
    conferePrimeiraLinhaPathFind(primeira);
#endif
}

// Where the reader takes a stop's order number from.
QString campoPedido(const QString& linha)
{
#if ROT_FUZZ_LEITOR == 1
    return linha.split(QLatin1Char(';')).value(4).trimmed();
#elif ROT_FUZZ_LEITOR == 2
    return linha.mid(43, 15).trimmed();
#else
    return linha.mid(70, 15).trimmed();
#endif
}

// Digits, then at most "." and zeros, naming `pedido` (leading zeros aside).
bool nomeiaOPedido(const QString& campo, qlonglong pedido)
{
    static const QRegularExpression inteiro(QStringLiteral("^([0-9]*)(\\.0*)?$"));
    const QRegularExpressionMatch m = inteiro.match(campo);
    if (!m.hasMatch() || campo.isEmpty())
        return false;
    QString algarismos = m.captured(1);
    while (algarismos.size() > 1 && algarismos.front() == u'0')
        algarismos.remove(0, 1);
    return (algarismos.isEmpty() ? QStringLiteral("0") : algarismos) == QString::number(pedido);
}

bool iguais(const ParadaRetorno& a, const ParadaRetorno& b)
{
    return a.linha == b.linha && a.pedido == b.pedido && a.ordemCarregamento == b.ordemCarregamento
        && a.placa == b.placa && a.cliente == b.cliente && a.latitude == b.latitude
        && a.longitude == b.longitude && a.rotaCodigo == b.rotaCodigo && a.idRoute == b.idRoute
        && a.poi == b.poi;
}

bool iguais(const RetornoLido& a, const RetornoLido& b)
{
    if (a.tipo != b.tipo || a.rotas.size() != b.rotas.size())
        return false;
    for (qsizetype i = 0; i < a.rotas.size(); ++i) {
        const RotaRetorno& x = a.rotas[i];
        const RotaRetorno& y = b.rotas[i];
        if (x.linha != y.linha || x.criaRomaneio != y.criaRomaneio || x.placa != y.placa || x.km != y.km
            || x.pedagio != y.pedagio || x.entregas != y.entregas || x.polyline != y.polyline
            || x.paradas.size() != y.paradas.size())
            return false;
        for (qsizetype j = 0; j < x.paradas.size(); ++j)
            if (!iguais(x.paradas[j], y.paradas[j]))
                return false;
    }
    return true;
}

// Where each line begins in the bytes (a line ends at LF), found without the reader.
QList<qsizetype> iniciosDasLinhas(const QByteArray& bytes)
{
    QList<qsizetype> inicios;
    qsizetype i = 0;
    while (i < bytes.size()) {
        inicios.append(i);
        const qsizetype fim = bytes.indexOf('\n', i);
        i = fim < 0 ? bytes.size() : fim + 1;
    }
    return inicios;
}

std::optional<QString> recusa(const QByteArray& bytes)
{
    try {
        le(bytes);
        return std::nullopt;
    } catch (const rot::Error& e) {
        return e.message();
    }
}

void aceito(const QByteArray& bytes, const RetornoLido& lido)
{
    exige(iguais(lido, le(bytes)), "a segunda leitura dá o mesmo");
    const qsizetype fimPrimeira = bytes.indexOf('\n');
    bool inicioAceito = true;
    try {
        confereInicio(fimPrimeira < 0 ? bytes : bytes.left(fimPrimeira + 1));
    } catch (const rot::Error&) {
        inicioAceito = false;
    }
    exige(inicioAceito, "a primeira linha de um arquivo aceito passa a conferência prévia");
    const QStringList linhas = linhasDoArquivo(bytes);
    for (const RotaRetorno& rota : lido.rotas) {
        exige(rota.linha >= 1 && rota.linha <= linhas.size(), "a rota nasce numa linha do arquivo");
        for (const ParadaRetorno& parada : rota.paradas) {
            exige(parada.linha >= rota.linha && parada.linha <= linhas.size(), "a parada pertence à rota");
            exige(nomeiaOPedido(campoPedido(linhas[parada.linha - 1]), parada.pedido),
                "o pedido lido é o campo inteiro, só algarismos");
        }
    }
}

void recusado(const QByteArray& bytes, const QString& mensagem)
{
    static const QRegularExpression comLinha(QStringLiteral("^Linha ([0-9]+): "));
    const QRegularExpressionMatch m = comLinha.match(mensagem);
    if (!m.hasMatch()) {
        exige(mensagem == QStringLiteral("O arquivo de retorno está vazio.")
                || mensagem == mensagemCabecalhoTamanho() || mensagem == mensagemCabecalhoSemHeader(),
            "a recusa nomeia a linha");
        return;
    }
    const QList<qsizetype> inicios = iniciosDasLinhas(bytes);
    const int linha = m.captured(1).toInt();
    exige(linha >= 1 && linha <= inicios.size(), "a linha nomeada existe");
    if (linha > 1)
        exige(!recusa(bytes.left(inicios[linha - 1])), "as linhas antes da nomeada são aceitas");
    const qsizetype fim = linha < inicios.size() ? inicios[linha] : bytes.size();
    exige(recusa(bytes.left(fim)) == mensagem, "o arquivo cortado após a linha tem a mesma recusa");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    std::optional<RetornoLido> lido;
    QString mensagem;
    try {
        lido = le(bytes);
    } catch (const rot::Error& e) {
        mensagem = e.message();
    }
    if (lido)
        aceito(bytes, *lido);
    else
        recusado(bytes, mensagem);
    return 0;
}
