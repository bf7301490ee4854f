// libFuzzer target of the registry's reply as the registration check reads it: the
// situation and reason tags, the registration of the one infCad block and each block of
// a reply with several. Besides "no crash":
//   - a tag's value is the text between its first opening and its first closing tag;
//   - the blocks are in order, do not overlap, and each is a whole <infCad>…</infCad>;
//   - the CEP read is digits only; the city of an IBGE code is asked only when the block
//     has a cMun and no usable xMun;
//   - decoding entities never lengthens a text and leaves one without "&" as it is;
//   - reading the same twice gives the same.
#include "export/sefaz/CadastroSefaz.h"
#include "support/fuzz/Propriedade.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using rot::fuzz::exige;
using namespace rot::sefaz;

namespace
{

void confereTag(const QString& tag, const QString& texto)
{
    const QString valor = GetValueTag(tag, texto);
    exige(valor == GetValueTag(tag, texto), "a mesma tag dá o mesmo");
    if (valor.isEmpty())
        return;
    const qsizetype abre = texto.indexOf(QLatin1Char('<') + tag + QLatin1Char('>'));
    exige(
        abre >= 0 && texto.mid(abre + tag.size() + 2, valor.size()) == valor, "o valor segue a tag que abre");
    exige(
        texto.indexOf(QStringLiteral("</") + tag + QLatin1Char('>')) == abre + tag.size() + 2 + valor.size(),
        "o valor acaba na primeira tag que fecha");
}

bool iguais(const TXMLCadastro& a, const TXMLCadastro& b)
{
    return a.SituacaoCadastro == b.SituacaoCadastro && a.Nome == b.Nome && a.Fantasia == b.Fantasia
        && a.CNPJ == b.CNPJ && a.IE == b.IE && a.Endereco == b.Endereco && a.Numero == b.Numero
        && a.Bairro == b.Bairro && a.Cidade == b.Cidade && a.CEP == b.CEP && a.UF == b.UF
        && a.RegimeApuracao == b.RegimeApuracao && a.CNAE == b.CNAE;
}

void confereRegistro(const QString& bloco)
{
    int consultas = 0;
    const CidadePorIbge cidade = [&consultas](const QString& codigo, const QString&) {
        ++consultas;
        return QStringLiteral("CIDADE ") + codigo;
    };
    TXMLCadastro cadastro;
    preencheRegistro(bloco, cadastro, cidade);
    exige(std::all_of(
              cadastro.CEP.cbegin(), cadastro.CEP.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }),
        "o CEP é só algarismos");
    const QString xMun = decodificaEntidadesHtml(GetValueTag(QStringLiteral("xMun"), bloco));
    const bool semCidade = !bloco.contains(QStringLiteral("<xMun>")) || xMun.isEmpty() || xMun == u"-";
    exige((consultas > 0) == (semCidade && bloco.contains(QStringLiteral("<cMun>"))),
        "a cidade do código IBGE só quando falta o nome");
    TXMLCadastro denovo;
    preencheRegistro(bloco, denovo, cidade);
    exige(iguais(cadastro, denovo), "a segunda leitura dá o mesmo");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    for (const char* tag : { "cStat", "xMotivo", "infCad", "CEP", "xMun" })
        confereTag(QLatin1String(tag), texto);
    confereRegistro(GetValueTag(QStringLiteral("infCad"), texto));

    const QStringList blocos = blocosInfCad(texto);
    qsizetype depois = 0;
    for (const QString& bloco : blocos) {
        exige(bloco.startsWith(QStringLiteral("<infCad>")) && bloco.endsWith(QStringLiteral("</infCad>")),
            "cada bloco é um infCad inteiro");
        const qsizetype onde = texto.indexOf(bloco, depois);
        exige(onde >= depois, "os blocos vêm em ordem, sem se sobrepor");
        depois = onde + bloco.size();
        confereRegistro(bloco);
    }
    exige(blocos == blocosInfCad(texto), "a segunda leitura dá o mesmo");

    const QString decodificado = decodificaEntidadesHtml(texto);
    exige(decodificado.size() <= texto.size(), "decodificar nunca alonga o texto");
    if (!texto.contains(QLatin1Char('&')))
        exige(decodificado == texto, "sem \"&\" o texto fica como está");
    return 0;
}
