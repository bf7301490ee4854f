#include "cli/ManualCli.h"

#include "cli/AjudaCli.h"
#include "cli/Saida.h"
#include "cli/TabelaVerbos.h"

namespace rot::cli
{

QString textoRoff(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + 16);
    bool inicioLinha = true;
    for (const QChar c : texto) {
        // A line that starts with "." or "'" would be a request.
        if (inicioLinha && (c == u'.' || c == u'\''))
            r += QStringLiteral("\\&");
        if (c == u'\\')
            r += QStringLiteral("\\e");
        else if (c == u'-')
            r += QStringLiteral("\\-");
        else
            r += c;
        inicioLinha = c == u'\n';
    }
    return r;
}

namespace
{

QString negrito(const QString& texto)
{
    return QStringLiteral("\\fB%1\\fR").arg(textoRoff(texto));
}

QString formaRoff(const Opcao& o)
{
    QString forma = negrito(QStringLiteral("--") + o.nome);
    if (!o.valor.isEmpty())
        forma += QStringLiteral(" \\fI%1\\fR").arg(textoRoff(o.valor));
    return forma;
}

} // namespace

QString manualCli(const DadosManual& dados)
{
    QString m;
    m += QStringLiteral(".TH ROTEIRIZACAO\\-CLI 1 \"\" \"roteirizacao %1\" \"Comandos do usuário\"\n")
             .arg(textoRoff(dados.versao));
    m += QStringLiteral(".SH NOME\nroteirizacao\\-cli \\- as operações da integração de roteirização, "
                        "sem janela\n");
    m += QStringLiteral(".SH SINOPSE\n%1\n").arg(textoRoff(usoGeral()));
    m += QStringLiteral(".SH DESCRIÇÃO\n")
        + textoRoff(QStringLiteral("Executa, numa conexão própria com o banco do ERP, as mesmas operações da "
                                   "janela Integração Roteirização: um verbo por operação. Serve às "
                                   "integrações agendadas e aos testes de ponta a ponta. As mensagens vão "
                                   "para a saída padrão e a de erros; as confirmações pedem --sim."))
        + u'\n';
    for (const QString& nota : notasGerais())
        m += QStringLiteral(".PP\n%1\n").arg(textoRoff(nota));

    m += QStringLiteral(".SH VERBOS\n");
    for (const DefinicaoVerbo& v : tabelaVerbos()) {
        m += QStringLiteral(".SS %1\n%2\n").arg(textoRoff(v.nome), textoRoff(v.descricao));
        for (const Opcao& o : v.opcoes)
            m += QStringLiteral(".TP\n%1\n%2\n").arg(formaRoff(o), textoRoff(descricaoOpcao(o)));
    }

    m += QStringLiteral(".SH CONFIGURAÇÃO\n")
        + textoRoff(
            QStringLiteral("As configurações da instalação (papel, locale, VISILOG_URL, ravex_usuario, "
                           "ravex_senha, trafegus_aplicacao e as demais descritas no guia) vêm das "
                           "variáveis de ambiente ROT_<NOME> ou de um arquivo INI: o nomeado por "
                           "ROT_CONFIG; sem ele, roteirizacao.ini na pasta de configuração do "
                           "usuário; sem esse, %1.")
                .arg(dados.arquivoConfiguracao))
        + QStringLiteral("\n.PP\n")
        + textoRoff(
            QStringLiteral("Um arquivo de configuração que guarda uma senha preenchida (uma chave com "
                           "senha ou password no nome, ou uma dsn com password) e que qualquer usuário "
                           "da máquina pode ler é recusado: nenhum verbo é executado."))
        + u'\n';

    m += QStringLiteral(".SH \"CÓDIGOS DE SAÍDA\"\n");
    m += QStringLiteral(".TP\n%1\nA operação terminou bem.\n").arg(int(SaidaOk));
    m += QStringLiteral(".TP\n%1\nA operação falhou (banco, arquivos, serviços, configuração recusada).\n")
             .arg(int(SaidaFalha));
    m += QStringLiteral(".TP\n%1\nA linha de comando não foi entendida.\n").arg(int(SaidaArgumentos));
    m += QStringLiteral(".TP\n%1\nsefaz: algum cliente não pôde ser consultado (NAO CONSULTADO).\n")
             .arg(int(SaidaNaoConsultado));

    m += QStringLiteral(".SH ARQUIVOS\n.TP\n%1\n").arg(textoRoff(dados.arquivoConfiguracao))
        + textoRoff(QStringLiteral("As configurações da instalação (0640, root:roteirizacao)."))
        + QStringLiteral("\n.TP\n%1\n").arg(textoRoff(dados.pastaDia + QStringLiteral("/EMPRESA.conf")))
        + textoRoff(
            QStringLiteral("Os verbos do dia agendado de uma empresa, que roteirizacao-dia@EMPRESA.timer "
                           "executa como o usuário roteirizacao."))
        + u'\n';
    m += QStringLiteral(".SH \"VEJA TAMBÉM\"\n")
        + textoRoff(QStringLiteral("O guia do usuário, em /usr/share/doc/roteirizacao/guia.md; systemctl(1), "
                                   "journalctl(1)."))
        + u'\n';
    return m;
}

} // namespace rot::cli
