#include "export/sefaz/GravacaoSefaz.h"

#include "common/db/Database.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace rot::sefaz
{

void GravaOcorrenciaCliente(
    Database& db, qlonglong cliente, const QString& cgc, const QString& historico, const QString& resposta)
{
    QVariant arquivo;
    QVariant nomeArquivo;
    if (!resposta.isEmpty()) {
        // Stored with CR LF after every line, whatever the service used. A final line break
        // ends the last line; it does not start an empty one.
        QStringList linhas = resposta.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        if (linhas.size() > 1 && linhas.last().isEmpty())
            linhas.removeLast();
        QString texto;
        for (const QString& linha : std::as_const(linhas))
            texto += linha + QStringLiteral("\r\n");
        arquivo = texto;
        nomeArquivo
            = cgc + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".xml");
    }
    db.execute(
        QStringLiteral(
            "INSERT INTO NORAX_FIN.OCORRENCIA_CLIENTE\n"
            "  (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, TIPO_CONSULTA, TIPO_OCORRENCIA,\n"
            "   HISTORICO, DATA_CRIACAO, USUARIO, ARQUIVO, NOME_ARQUIVO)\n"
            "VALUES (NEXTVAL('NORAX_FIN.SQ_OCORRENCIA_CLIENTE'), :cliente, LOCALTIMESTAMP(0), 'Z', 0,\n"
            "        :historico, LOCALTIMESTAMP(0), NORAX.USUARIO_ERP(), :arquivo, :nome)"),
        { { "cliente", cliente }, { "historico", historico }, { "arquivo", arquivo },
            { "nome", nomeArquivo } });
}

void GravaBloqueioCliente(Database& db, qlonglong cliente)
{
    db.execute(
        QStringLiteral("INSERT INTO NORAX_FIN.HISTORICO_BLOQUEIO_CLIENTE\n"
                       "  (ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO, CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO)\n"
                       "VALUES (NEXTVAL('NORAX_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE'), LOCALTIMESTAMP(0),\n"
                       "        'NEGATIVADO - INATIVO NA SEFAZ', 'B', :cliente, NORAX.USUARIO_ERP(), 7)"),
        { { "cliente", cliente } });
}

void AtualizaSituacaoSintegra(Database& db, qlonglong pedido, const QString& situacao)
{
    db.execute(QStringLiteral("UPDATE NORAX_VEN.PEDIDO SET SITUACAO_SINTEGRA = :situacao\n"
                              " WHERE SEQUENCIAL_PEDIDO = :pedido"),
        { { "situacao", situacao }, { "pedido", pedido } });
}

} // namespace rot::sefaz
