// The return files read without a database: what each reader takes from a line, and
// every way a line can fail the run, each naming its line.
#include "common/Error.h"
#include "import/CenarioRetorno.h"
#include "import/LeitorPathFind.h"
#include "import/LeitorRoadnet.h"
#include "import/TextoRetorno.h"

#include <gtest/gtest.h>
#include <string_view>

namespace rot::test
{
namespace
{

using namespace retorno;
using namespace std::string_view_literals;

// Hands bytes built in memory, or fixed sample files, to the Roadnet and PathFind readers and
// checks the routes and stops they return. Roadnet lines are split at semicolons and consecutive
// lines with one route number form a route; PathFind records are cut by character position, and a
// header opens a route for the stops after it. Both rest on a shared step that splits lines and
// picks the encoding. A bad field raises Error with a text that opens with the line's number,
// while a bad PathFind header raises ArquivoRecusado, so many failure tables put a good line first
// and expect "Linha 2".
TEST(LeitorRoadnet, RotasSaoAsLinhasConsecutivasDeMesmoNumero)
{
    // The fields are plate, distance, loading order, date, order and route. The third line also
    // shows that a date may lack its leading zeros, the fourth that fields beyond the sixth are
    // ignored.
    const RetornoLido lido = leRetornoRoadnet("P1;1;1;2026-01-01;10;7\r\n"
                                              "P1;1;2;2026-01-01;11;7\n" // a bare LF is a line end too
                                              "P2;2,5;1;2026-1-5;12;8\r\n"
                                              "P1;3.75;1;2026-01-01;13;7;x;y\r\n");
    ASSERT_EQ(lido.rotas.size(), 3); // route 7 again after route 8 is a new route
    EXPECT_EQ(lido.rotas[0].paradas.size(), 2);
    EXPECT_EQ(lido.rotas[1].km, Decimal::deTexto("2.5")); // decimal comma
    EXPECT_EQ(lido.rotas[2].km, Decimal::deTexto("3.75"));
    EXPECT_EQ(lido.rotas[2].paradas[0].pedido, 13);
    // linha counts lines of the file from 1, not stops within the route, so an error found later
    // can still point at the source line.
    EXPECT_EQ(lido.rotas[2].paradas[0].linha, 4);
}

TEST(LeitorRoadnet, CadaFalhaNomeiaALinha)
{
    struct Caso {
        // A string_view because some cases hold a NUL byte: with the sv suffix the length comes
        // from the literal, while a plain char pointer would end at the NUL.
        std::string_view linha;
        const char* trecho;
    };
    // The expected texts are beginnings of the message, compared with startsWith. The literals
    // with a NUL are split in two because "\001" in one piece would be a single octal escape, not
    // a NUL followed by "01". An empty line splits into one empty field, hence "1 campo(s)". The
    // distance "-2,5" comes back as "-2.5", so its comma is turned into a point before the message
    // is built.
    for (const Caso c : {
             Caso { "P1;1;1;2026-01-01;10",
                 "Linha 2: a linha tem 5 campo(s)" }, // no longer reads field 5 as the route
             Caso { "", "Linha 2: a linha tem 1 campo(s)" },
             Caso { "P1;x;1;2026-01-01;10;7", "Linha 2: o campo distância (\"x\")" },
             Caso { "P1;;1;2026-01-01;10;7", "Linha 2: o campo distância (\"\")" },
             Caso { "P1;1;1,5;2026-01-01;10;7", "Linha 2: o campo ordem de carregamento" },
             Caso { "P1;1;1;2026-02-30;10;7", "Linha 2: a data \"2026-02-30\"" },
             Caso { "P1;1;1;10/01/2026;10;7", "Linha 2: a data" },
             Caso { "P1;1;1;2026-01-01-1;10;7", "Linha 2: a data" },
             Caso { "P1;1;1;2026-01-01;10.5;7", "Linha 2: o campo pedido" },
             Caso { "P1;1;1;2026-01-01;;7", "Linha 2: o campo pedido" },
             Caso { "P1;1;1;2026-01-01;10;sete", "Linha 2: o campo rota" },
             Caso { "P1;1e3;1;2026-01-01;10;7", "Linha 2: o campo distância" },
             Caso {
                 "P1;1;1;2026-01-01;501.5;7", "Linha 2: o campo pedido (\"501.5\") não é um número inteiro" },
             // QString::toLongLong would read "5" and stop at the NUL
             Caso { "P1;1;1;2026-01-01;5\0"
                    "01;7"sv,
                 "Linha 2: o campo pedido (\"5\\x0001\")" },
             Caso { "P1;1;1;2026-01-01;+501;7", "Linha 2: o campo pedido" },
             Caso { "P1;-5;1;2026-01-01;10;7", "Linha 2: o campo distância (\"-5\") não pode ser negativo." },
             Caso { "P1;-2,5;1;2026-01-01;10;7",
                 "Linha 2: o campo distância (\"-2.5\") não pode ser negativo." },
             Caso { "P1;1;-1;2026-01-01;10;7",
                 "Linha 2: o campo ordem de carregamento (\"-1\") não pode ser negativo." },
             Caso { "P1;1;1\0"
                    "2;2026-01-01;10;7"sv,
                 "Linha 2: o campo ordem de carregamento" },
             Caso { "P1;1;1;2026-01-0\0"
                    "1;10;7"sv,
                 "Linha 2: a data" },
             Caso { "P1;1;1;2026-01-01;10;7\0"
                    "1"sv,
                 "Linha 2: o campo rota" },
         }) {
        const QByteArray arquivo = QByteArray("P1;1;1;2026-01-01;9;7\r\n")
            + QByteArray(c.linha.data(), qsizetype(c.linha.size())) + "\r\n";
        try {
            leRetornoRoadnet(arquivo);
            ADD_FAILURE() << "aceitou: " << c.linha;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.trecho))) << e.message().toStdString();
        }
    }
    // A file without a line is an error too, not an empty return.
    EXPECT_THROW(leRetornoRoadnet(""), Error);
}

TEST(LeitorPathFind, CabecalhoDaPrimeiraLinha)
{
    const QString cabecalho = linhaCabecalho("ABC-1234", 2, "10", "5");
    // The cases below are cut from this header, so its width is checked first: 89 and 91
    // characters are wrong just because 90 is right.
    ASSERT_EQ(cabecalho.size(), 90);
    struct Caso {
        QString primeira;
        QString mensagem;
    };
    // The width is tested exactly, and a trailing space counts. "HEADEX" replaces the first six
    // characters and keeps the 90, so that case gets past the width check and fails on the
    // record's name.
    for (const Caso& c : {
             Caso { cabecalho.left(89), mensagemCabecalhoTamanho() },
             Caso { cabecalho + u' ', mensagemCabecalhoTamanho() },
             Caso { QString(), mensagemCabecalhoTamanho() },
             Caso { QStringLiteral("HEADEX") + cabecalho.mid(6), mensagemCabecalhoSemHeader() },
         }) {
        try {
            // A good stop follows the header, so nothing but the first line can cause the refusal.
            leRetornoPathFind(
                arquivoDe({ c.primeira, linhaParada("ABC-1234", 1, 10, 301) }), TipoRetorno::PathFind);
            ADD_FAILURE() << "aceitou: " << c.primeira.toStdString();
        } catch (const ArquivoRecusado& e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
    }
    EXPECT_THROW(leRetornoPathFind("", TipoRetorno::PathFind), ArquivoRecusado);
}

TEST(LeitorPathFind, CamposDasDuasDisposicoes)
{
    // The standard layout, where plate, distance and toll come from the header and the stops carry
    // the order, the customer and the coordinates.
    const RetornoLido padrao = leRetornoPathFind(arquivoFixo("pathfind_limpo.txt"), TipoRetorno::PathFind);
    ASSERT_EQ(padrao.rotas.size(), 1);
    const RotaRetorno& rota = padrao.rotas[0];
    EXPECT_EQ(rota.placa, "DEF-5678");
    EXPECT_EQ(rota.entregas, 2);
    EXPECT_EQ(rota.km, Decimal::deTexto("123.45"));
    EXPECT_EQ(rota.pedagio, Decimal::deTexto("45.67"));
    EXPECT_EQ(rota.polyline.value_or(""), "_p~iF~ps|U_ulLnnqC_mqNvxq`@");
    ASSERT_EQ(rota.paradas.size(), 2);
    EXPECT_EQ(rota.paradas[1].pedido, 302);
    EXPECT_EQ(rota.paradas[1].cliente, 11);
    EXPECT_EQ(rota.paradas[1].ordemCarregamento, Decimal(1));
    // Coordinates stay text, so the sign and all six decimals are kept exactly as the file has
    // them.
    EXPECT_EQ(rota.paradas[1].latitude, "-23.960833");
    EXPECT_EQ(rota.paradas[1].longitude, "-46.333056");

    // In the monitoring layout a stop also has its own plate, route code, route id and place name,
    // and the shared fields sit at other positions, so the caller has to pass the right
    // TipoRetorno.
    const RetornoLido monitorado
        = leRetornoPathFind(arquivoFixo("pathfind_monitoramento.txt"), TipoRetorno::PathFindMonitoramento);
    const ParadaRetorno& p = monitorado.rotas[0].paradas[1];
    EXPECT_EQ(p.rotaCodigo, "R0001");
    EXPECT_EQ(p.idRoute, "ROTA-2026-0001");
    EXPECT_EQ(p.placa, "DEF-5678");
    EXPECT_EQ(p.pedido, 302);
    EXPECT_EQ(p.cliente, 11);
    EXPECT_EQ(p.poi, QString::fromUtf8("Padaria Pão")); // read as Windows-1252
    EXPECT_EQ(p.latitude, "-23.960833");
}

TEST(LeitorPathFind, PolylineEmQualquerLinhaQueATraga)
{
    const QString cabecalho = linhaCabecalho("ABC-1234", 1, "10", "0");
    // "POLY" in a stop's own field makes it a polyline record too; a header may carry one.
    const RetornoLido lido = leRetornoPathFind(
        arquivoDe({ cabecalho, linhaParada("POLY", 1, 10, 301), linhaCabecalho("POLY-001", 1, "5", "0") }),
        TipoRetorno::PathFind);
    // Two routes from three records: the first header, then the "POLY" stop taken as a polyline
    // and not as a stop, then the second header, which opens a route and sets its polyline at
    // once.
    ASSERT_EQ(lido.rotas.size(), 2);
    EXPECT_TRUE(lido.rotas[0].paradas.isEmpty());
    // The polyline is the record's text from position 17 on, trimmed; mid() counts from 0, hence
    // 16.
    EXPECT_EQ(lido.rotas[0].polyline.value_or("-"), linhaParada("POLY", 1, 10, 301).mid(16).trimmed());
    EXPECT_TRUE(lido.rotas[1].polyline.has_value());
}

TEST(LeitorPathFind, NumeroQueNaoLeFalhaComALinha)
{
    const QString cabecalho = linhaCabecalho("ABC-1234", 1, "10", "0");
    for (const auto& [linha, trecho] : QList<std::pair<QString, QString>> {
             { QString(), "Linha 2: o campo ordem de carregamento" }, // a blank line
             { linhaParada("ABC-1234", 1, 10, 301).replace(45, 3, "x01"), "Linha 2: o campo pedido" },
             { linhaCabecalho("ABC-1234", 1, "1O", "0"), "Linha 2: o campo distância" },
             { linhaCabecalho("ABC-1234", 1, "10", "5,50"), "Linha 2: o campo valor do pedágio" },
         }) {
        try {
            leRetornoPathFind(arquivoDe({ cabecalho, linha }), TipoRetorno::PathFind);
            ADD_FAILURE() << "aceitou: " << linha.toStdString();
        } catch (const ArquivoRecusado&) {
            ADD_FAILURE() << "recusou como cabeçalho: " << linha.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(trecho)) << e.message().toStdString();
        }
    }
}

// Numbers written whole with a ".0", a file saved as UTF-8 with a byte-order mark and a
// route number below zero read as the planner meant them.
TEST(LeitorRoadnet, NumerosInteirosEMarcaDeOrdemDeBytes)
{
    struct Caso {
        std::string_view arquivo;
        const char* placa;
        qlonglong pedido;
        const char* km;
    };
    // The byte-order mark stands in a literal of its own because a hex escape takes every hex
    // digit after it: "\xBFABC" in one piece would swallow A, B and C. With the mark the plate
    // must come out without it, and "Caminhão" must be read as UTF-8.
    for (const Caso& c : {
             Caso { "P1;1;1;2026-01-01;501.0;7\r\n", "P1", 501, "1" },
             Caso { "\xEF\xBB\xBF"
                    "ABC-1234;12.5;1;2026-01-01;501;7\r\n",
                 "ABC-1234", 501, "12.5" },
             Caso { "\xEF\xBB\xBF"
                    "Caminhão;1;1;2026-01-01;502;-3\r\n",
                 "Caminhão", 502, "1" },
         }) {
        const RetornoLido lido = leRetornoRoadnet(QByteArray(c.arquivo.data(), qsizetype(c.arquivo.size())));
        ASSERT_EQ(lido.rotas.size(), 1) << c.arquivo;
        EXPECT_EQ(lido.rotas[0].placa, QString::fromUtf8(c.placa)) << c.arquivo;
        EXPECT_EQ(lido.rotas[0].km, Decimal::deTexto(QString::fromLatin1(c.km))) << c.arquivo;
        ASSERT_EQ(lido.rotas[0].paradas.size(), 1) << c.arquivo;
        EXPECT_EQ(lido.rotas[0].paradas[0].pedido, c.pedido) << c.arquivo;
    }
}

TEST(LeitorPathFind, NumerosInteirosNegativosEMarcaDeOrdemDeBytes)
{
    const QString cabecalho = linhaCabecalho("ABC-1234", 1, "10", "5");
    // The order (positions 44-58) and the customer (20-34) written with ".0".
    const QString parada
        = linhaParada("ABC-1234", 1, 10, 301).replace(43, 15, QStringLiteral("          301.0"));
    const QString paradaCliente
        = linhaParada("ABC-1234", 2, 10, 302).replace(19, 15, QStringLiteral("           11.0"));
    // The mark has to be gone before the header is measured, or its 90 characters would no longer
    // fit the check.
    const RetornoLido lido = leRetornoPathFind(
        "\xEF\xBB\xBF" + arquivoDe({ cabecalho, parada, paradaCliente }), TipoRetorno::PathFind);
    ASSERT_EQ(lido.rotas.size(), 1);
    EXPECT_EQ(lido.rotas[0].placa, "ABC-1234");
    ASSERT_EQ(lido.rotas[0].paradas.size(), 2);
    EXPECT_EQ(lido.rotas[0].paradas[0].pedido, 301);
    EXPECT_EQ(lido.rotas[0].paradas[1].cliente, 11);

    // After the mark the file is UTF-8: "ã" is one character, and the fields keep their places.
    const QByteArray monitorado = arquivoFixo("pathfind_monitoramento.txt");
    // fromLatin1 gives the right characters here because Latin-1 and Windows-1252 agree on "ã"
    // (0xE3); toUtf8 then writes it as two bytes, which would push later fields along if the
    // reader cut by byte.
    const RetornoLido utf8 = leRetornoPathFind(
        "\xEF\xBB\xBF" + QString::fromLatin1(monitorado).toUtf8(), TipoRetorno::PathFindMonitoramento);
    EXPECT_EQ(utf8.rotas[0].paradas[1].poi, QString::fromUtf8("Padaria Pão"));
    EXPECT_EQ(utf8.rotas[0].paradas[1].latitude, "-23.960833");

    // A minus sign ends in two different messages. Toll, distance and loading order are read as
    // decimals and then refused as negative; order and customer are whole numbers whose sign
    // already makes them invalid. In the case with the NUL, eleven blanks, "3", the NUL and "01"
    // fill the 15 characters of the field.
    for (const auto& [linha, trecho] :
        QList<std::pair<QString, QString>> {
            { linhaCabecalho("ABC-1234", 1, "10", "-5.5"),
                QString::fromUtf8("Linha 2: o campo valor do pedágio (\"-5.5\") não pode ser negativo.") },
            { linhaCabecalho("ABC-1234", 1, "-10", "0"),
                QString::fromUtf8("Linha 2: o campo distância (\"-10\") não pode ser negativo.") },
            { linhaParada("ABC-1234", 1, 10, 301).replace(16, 3, QStringLiteral(" -1")),
                QString::fromUtf8("Linha 2: o campo ordem de carregamento (\"-1\") não pode ser negativo.") },
            { linhaParada("ABC-1234", 1, 10, 301).replace(43, 15, QStringLiteral("          301.5")),
                QString::fromUtf8("Linha 2: o campo pedido (\"301.5\") não é um número inteiro válido.") },
            { linhaParada("ABC-1234", 1, 10, 301)
                    .replace(43, 15, QStringLiteral("           3") + QChar(0) + QStringLiteral("01")),
                QString::fromUtf8("Linha 2: o campo pedido (\"3\\x0001\") não é um número inteiro válido.") },
            { linhaParada("ABC-1234", 1, 10, 301).replace(19, 15, QStringLiteral("            -11")),
                QString::fromUtf8("Linha 2: o campo cliente (\"-11\") não é um número inteiro válido.") },
        }) {
        try {
            leRetornoPathFind(arquivoDe({ cabecalho, linha }), TipoRetorno::PathFind);
            ADD_FAILURE() << "aceitou: " << linha.toStdString();
        } catch (const ArquivoRecusado&) {
            ADD_FAILURE() << "recusou como cabeçalho: " << linha.toStdString();
        } catch (const Error& e) {
            // The whole message is compared here, so a change of wording in the reader has to be
            // made in these cases too.
            EXPECT_EQ(e.message(), trecho);
        }
    }
}

// The first line alone says whether the file can be a return at all.
TEST(LeitoresPrimeiraLinha, ConfereComoALeituraInteira)
{
    // The check takes a first line with or without its line end. The "%PDF-1.7" line has no
    // semicolon, so it is one field and can't be a Roadnet line.
    EXPECT_NO_THROW(conferePrimeiraLinhaRoadnet("P1;1;1;2026-01-01;501;7\r\n"));
    EXPECT_NO_THROW(conferePrimeiraLinhaRoadnet("\xEF\xBB\xBFP1;1;1;2026-01-01;501;7"));
    EXPECT_THROW(conferePrimeiraLinhaRoadnet("%PDF-1.7\r\n"), Error);
    // A lone header passes here because this check doesn't look for stops.
    EXPECT_NO_THROW(conferePrimeiraLinhaPathFind(arquivoDe({ linhaCabecalho("ABC-1234", 1, "10", "5") })));
    EXPECT_NO_THROW(conferePrimeiraLinhaPathFind(
        "\xEF\xBB\xBF" + arquivoDe({ linhaCabecalho("ABC-1234", 1, "10", "5") })));
    try {
        conferePrimeiraLinhaPathFind("%PDF-1.7\r\n");
        ADD_FAILURE() << "aceitou";
    } catch (const ArquivoRecusado& e) {
        // "%PDF-1.7" is far from 90 characters, so the width message comes out, the same one a
        // full read gives.
        EXPECT_EQ(e.message(), mensagemCabecalhoTamanho());
    }
}

TEST(TextoRetorno, LinhasEWindows1252)
{
    EXPECT_EQ(linhasDoArquivo("a\r\nb\nc"), QStringList({ "a", "b", "c" }));
    // The final line end adds no extra line, but an empty line before it counts, which keeps the
    // line numbers in the messages equal to those of the file.
    EXPECT_EQ(linhasDoArquivo("a\r\n\r\n"), QStringList({ "a", "" }));
    // 0x80 is the case that tells the encodings apart: "€" in Windows-1252, a control character in
    // Latin-1.
    EXPECT_EQ(linhasDoArquivo("\x80\xe3"), QStringList({ QString::fromUtf8("€ã") }));
    // A leading UTF-8 byte-order mark is dropped, and the rest read as UTF-8.
    EXPECT_EQ(linhasDoArquivo("\xEF\xBB\xBF"
                              "ABC\r\nP\xC3\xA3o"),
        QStringList({ "ABC", QString::fromUtf8("Pão") }));
}

// Every number field of a PathFind file, in both stop layouts, is read whole: a NUL byte,
// a letter or a sign inside it refuses the file naming the line and the field (QString's
// own conversions would stop at the NUL, or read the sign). The issue's own case, an
// order "250321\0999", is refused in Roadnet's file too, never read as 250321.
TEST(LeitoresCamposNumericos, NulLetraOuSinalNoMeioRecusamOArquivo)
{
    // One number field: its name as the messages write it, whether it sits in the header or in a
    // stop, the layout, and its first and last positions, both counted from 1 and inclusive.
    struct Campo {
        const char* nome;
        bool cabecalho;
        TipoRetorno tipo;
        int de;
        int ate;
    };
    const QString cabecalho = linhaCabecalho("ABC-1234", 1, "10", "5");
    const QString parada = linhaParada("ABC-1234", 1, 10, 301);
    const QString paradaMonitorada = linhaParada146("ID-1", "ABC-1234", 1, 10, 301);
    for (const Campo& f : {
             Campo { "número de entregas", true, TipoRetorno::PathFind, 25, 26 },
             Campo { "distância", true, TipoRetorno::PathFind, 76, 83 },
             Campo { "valor do pedágio", true, TipoRetorno::PathFind, 84, 90 },
             Campo { "ordem de carregamento", false, TipoRetorno::PathFind, 17, 19 },
             Campo { "cliente", false, TipoRetorno::PathFind, 20, 34 },
             Campo { "pedido", false, TipoRetorno::PathFind, 44, 58 },
             Campo { "ordem de carregamento", false, TipoRetorno::PathFindMonitoramento, 44, 46 },
             Campo { "cliente", false, TipoRetorno::PathFindMonitoramento, 47, 61 },
             Campo { "pedido", false, TipoRetorno::PathFindMonitoramento, 71, 85 },
         }) {
        // Inclusive ends need the + 1: positions 25 to 26 are two characters.
        const int largura = f.ate - f.de + 1;
        for (const QString& valor :
            { QStringLiteral("1") + QChar(0) + QStringLiteral("9"), QStringLiteral("1x9"),
                QStringLiteral("1-9"), QStringLiteral("1+9"), QStringLiteral("+9") }) {
            // Cut to the field's width from the right, so the bad character survives in narrow
            // fields: in a field of two, "1x9" becomes "x9" and still has its letter.
            const QString texto = valor.right(largura);
            QString linha = f.cabecalho           ? cabecalho
                : f.tipo == TipoRetorno::PathFind ? parada
                                                  : paradaMonitorada;
            // The value is padded on the left to the full width, so the record keeps its length
            // and the neighbouring fields their places; otherwise another check could fail first.
            linha.replace(f.de - 1, largura, texto.rightJustified(largura));
            const QStringList linhas { cabecalho, linha }; // a header field: the second route's
            const QString caso = QStringLiteral("%1 \"%2\"").arg(QString::fromUtf8(f.nome), texto);
            try {
                leRetornoPathFind(arquivoDe(linhas), f.tipo);
                ADD_FAILURE() << "aceitou: " << caso.toStdString();
            } catch (const ArquivoRecusado&) {
                ADD_FAILURE() << "recusou como cabeçalho: " << caso.toStdString();
            } catch (const Error& e) {
                // The opening bracket after the name makes the whole field name match, not just
                // its beginning.
                EXPECT_TRUE(e.message().startsWith(
                    QStringLiteral("Linha 2: o campo %1 (").arg(QString::fromUtf8(f.nome))))
                    << caso.toStdString() << ": " << e.message().toStdString();
            }
        }
    }

    // The length is given because the constructor would otherwise stop at the NUL: 18 characters
    // up to the order, 6 digits, the NUL, "999", ";7" and the line end make 32. The literal needs
    // no split, since 9 is not an octal digit and ends the escape.
    const QByteArray roadnet = QByteArray("P1;1;1;2026-01-01;250321\0999;7\r\n", 32);
    try {
        leRetornoRoadnet(roadnet);
        ADD_FAILURE() << "aceitou o pedido 250321\\0999";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(),
            QString::fromUtf8(
                "Linha 1: o campo pedido (\"250321\\x00999\") não é um número inteiro válido."));
    }
}

} // namespace
} // namespace rot::test
