#include "common/CausaEmPortugues.h"

#include <QRegularExpression>

namespace rot
{

namespace
{

struct Traducao {
    QRegularExpression ingles;
    QString portugues;
};

Traducao t(const char* padrao, const char* portugues)
{
    return { QRegularExpression(QString::fromUtf8(padrao), QRegularExpression::CaseInsensitiveOption),
        QString::fromUtf8(portugues) };
}

// Longer, more specific texts first (a shorter one would take part of them).
const QList<Traducao>& tabela()
{
    static const QList<Traducao> traducoes {
        // the C library and Qt's file errors
        t(R"(No such file or directory)", "arquivo ou pasta inexistente"),
        t(R"(Is a directory)", "é uma pasta"),
        t(R"(Not a directory)", "não é uma pasta"),
        t(R"(Permission denied)", "permissão negada"),
        t(R"(Operation not permitted)", "operação não permitida"),
        t(R"(No space left on device)", "disco cheio (não há espaço no dispositivo)"),
        t(R"(Disk quota exceeded)", "cota de disco excedida"),
        t(R"(Read-only file system)", "sistema de arquivos somente leitura"),
        t(R"(File exists)", "o arquivo já existe"),
        t(R"(Input/output error)", "erro de entrada e saída"),
        t(R"(Broken pipe)", "a saída foi fechada (pipe interrompido)"),
        // the network (Qt and the system)
        t(R"(Connection refused)", "conexão recusada"),
        t(R"(Connection timed out|Operation timed out|timeout expired)", "tempo esgotado"),
        t(R"(Host \S+ not found|could not translate host name \S+ to address[^\n]*)",
            "servidor não encontrado"),
        t(R"(Network is unreachable)", "rede inacessível"),
        t(R"(Connection reset by peer|Remote host closed the connection)",
            "a conexão foi encerrada pelo outro lado"),
        // libpq and the server
        t(R"(password authentication failed for user "[^"]*")",
            "falha na autenticação do usuário (senha recusada)"),
        t(R"(authentication failed)", "falha na autenticação"),
        t(R"(server closed the connection unexpectedly)", "o servidor encerrou a conexão inesperadamente"),
        t(R"(terminating connection due to administrator command)",
            "a conexão foi encerrada pelo administrador do banco"),
        t(R"(deadlock detected)", "impasse entre transações (deadlock); tente de novo"),
        t(R"(could not serialize access due to concurrent update)",
            "acesso simultâneo ao mesmo registro; tente de novo"),
        t(R"(no connection to the server)", "sem conexão com o servidor"),
        t(R"(missing "=" after "[^"]*" in connection info string)",
            "parâmetro de conexão malformado (falta \"=\")"),
        t(R"(invalid input syntax for type \w+(?: \w+)?)", "valor inválido"),
        t(R"(invalid value)", "valor inválido"),
        // the JSON reader (QJsonParseError)
        t(R"(illegal value|unterminated object|missing name separator|unterminated array|)"
          R"(missing value separator|illegal number|invalid termination by number|unterminated string|)"
          R"(garbage at the end of the document|illegal escape sequence|invalid escape sequence|)"
          R"(invalid UTF8 string|object is missing after a comma|)"
          R"(too large document|too deeply nested document)",
            "JSON malformado"),
        // the XML reader (QXmlStreamReader)
        t(R"(Premature end of document\.?|Opening and ending tag mismatch\.?|Start tag expected\.?|)"
          R"(Extra content at end of document\.?|Unexpected '[^']*'; expected '[^']*'\.?|)"
          R"(Expected '[^']*', but got '[^']*'\.?|Invalid XML (?:name|character)\.?|NDATA in parameter entity declaration\.?)",
            "XML malformado"),
    };
    return traducoes;
}

} // namespace

QString causaEmPortugues(const QString& mensagem)
{
    QString texto = mensagem;
    for (const Traducao& traducao : tabela())
        texto.replace(traducao.ingles, traducao.portugues);
    return texto;
}

QString originalDaCausa(const QString& mensagem)
{
    return causaEmPortugues(mensagem) == mensagem ? QString() : mensagem;
}

} // namespace rot
