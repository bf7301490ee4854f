// The causes from below (the C library, Qt, the JSON and XML readers, libpq and the
// server) put in Portuguese, the rest of a message left as it is. Where the cause can be
// produced here it is, so that the table follows the texts the libraries really give.
#include "common/CausaEmPortugues.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace rot;

namespace
{

QString sistema(int codigo)
{
    return QString::fromLocal8Bit(std::strerror(codigo));
}

QString json(const QByteArray& corpo)
{
    QJsonParseError erro {};
    QJsonDocument::fromJson(corpo, &erro);
    return erro.errorString();
}

QString xml(const QByteArray& corpo)
{
    QXmlStreamReader leitor(corpo);
    while (!leitor.atEnd())
        leitor.readNext();
    return leitor.errorString();
}

} // namespace

TEST(CausaEmPortugues, CadaCausaConhecida)
{
    QTemporaryDir pasta;
    QFile ausente(pasta.filePath("nao-existe.txt"));
    ASSERT_FALSE(ausente.open(QIODevice::ReadOnly));

    struct Caso {
        QString original;
        QString portugues;
    };
    const Caso casos[] = {
        { "Não foi possível gravar o arquivo /x/a.txt: " + sistema(ENOENT),
            "Não foi possível gravar o arquivo /x/a.txt: arquivo ou pasta inexistente" },
        { "Não foi possível abrir: " + ausente.errorString(),
            "Não foi possível abrir: arquivo ou pasta inexistente" },
        { sistema(EISDIR), "é uma pasta" },
        { sistema(EACCES), "permissão negada" },
        { sistema(ENOSPC), "disco cheio (não há espaço no dispositivo)" },
        { sistema(ECONNREFUSED), "conexão recusada" },
        { "Erro na chamada: Connection refused", "Erro na chamada: conexão recusada" },
        { "connection to server at \"127.0.0.1\", port 5999 failed: FATAL:  password authentication failed "
          "for "
          "user \"norax\"",
            "connection to server at \"127.0.0.1\", port 5999 failed: FATAL:  falha na autenticação do "
            "usuário "
            "(senha recusada)" },
        { "missing \"=\" after \"lixo\" in connection info string",
            "parâmetro de conexão malformado (falta \"=\")" },
        { "server closed the connection unexpectedly", "o servidor encerrou a conexão inesperadamente" },
        { "FATAL:  terminating connection due to administrator command",
            "FATAL:  a conexão foi encerrada pelo administrador do banco" },
        { "ERROR:  deadlock detected", "ERROR:  impasse entre transações (deadlock); tente de novo" },
        { "ERROR:  invalid input syntax for type numeric: \"abc\"", "ERROR:  valor inválido: \"abc\"" },
        { "A resposta não é um JSON válido: " + json("[1,}"),
            "A resposta não é um JSON válido: JSON malformado" },
        { json("{\"a\" 1}"), "JSON malformado" },
        { json("{\"a\":1} lixo"), "JSON malformado" },
        { "Resposta SOAP inválida: " + xml("<a><b></a>"), "Resposta SOAP inválida: XML malformado" },
        { xml("<a>"), "XML malformado" },
        // what is Portuguese already, or unknown, stays as it is
        { "O arquivo de retorno está vazio.", "O arquivo de retorno está vazio." },
        { "Something nobody listed", "Something nobody listed" },
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(causaEmPortugues(c.original), c.portugues) << c.original.toStdString();
        // the original goes to the details only when something was translated
        EXPECT_EQ(originalDaCausa(c.original), c.portugues == c.original ? QString() : c.original)
            << c.original.toStdString();
    }
}
