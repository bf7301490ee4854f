#include "export/ArquivoRoteirizador.h"

#include "common/Error.h"
#include "common/Funcoes.h"
#include "common/planilha/PlanilhaXls.h"
#include "common/PublicacaoArquivo.h"
#include "export/ArquivoRemessa.h"
#include "export/PlanilhasVisilog.h"

#include <QDir>
#include <QFileInfo>

namespace rot
{

namespace
{

// The locale's long time format without the time zone, which the workstation's long
// time format does not show ("HH:mm:ss t" reads "HH:mm:ss").
QString formatoHoraLongo(const QLocale& locale)
{
    const QString formato = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool citado = false;
    for (const QChar c : formato) {
        if (c == u'\'')
            citado = !citado;
        if (!citado && c == u't')
            continue;
        out += c;
    }
    return out.simplified();
}

// Step 1 of every kind: an export folder must be configured.
void exigePasta(Interacao& ui, const DestinoExportacao& destino)
{
    if (!destino.pasta.trimmed().isEmpty())
        return;
    ui.erro(
        QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos "
                       "Parâmetros Venda aba \"Roteirização\". Por favor verifique."));
    ui.progressoTermina();
    throw Abort();
}

// The server's moment of the run as the file's stamp.
QString carimbo(Database& db, const DestinoExportacao& destino)
{
    return carimboArquivoRoteirizador(DataHoraServidor(db), destino.locale);
}

void iniciaProgresso(Interacao& ui, int maximo, const QString& nome)
{
    ui.progressoInicia(maximo, QStringLiteral("..."));
    ui.processaEventos();
    ui.progressoAvanca(0, QStringLiteral("Gerando Arquivo ") + nome + QStringLiteral("..."));
}

// Kinds 0 and 1: one line per record, published under the run's name or, when a run of
// the same second took it, under the first free "_n" after it.
template <typename Registro, typename Linha>
ArquivoRoteirizador geraTexto(Database& db, Interacao& ui, const DestinoExportacao& destino,
    const ListaRegistros<Registro>& registros, const QString& prefixo, Linha linha)
{
    exigePasta(ui, destino);
    const QString raiz = prefixo + carimbo(db, destino);
    const QDir pasta(destino.pasta);
    iniciaProgresso(ui, int(registros.size()), raiz + QStringLiteral(".txt"));
    TextoRemessa texto;
    for (size_t i = 0; i < registros.size(); ++i) {
        ui.progressoAvanca(int(i));
        texto.linha(linha(*registros[i]));
        ui.processaEventos();
    }
    for (int sufixo = 0;; ++sufixo) {
        const QString nome
            = raiz + (sufixo > 0 ? u'_' + QString::number(sufixo) : QString()) + QStringLiteral(".txt");
        const QString caminho = pasta.filePath(nome);
        // A file that cannot be written throws, naming it: nothing goes out under its name.
        if (publicaSemSobrescrever(caminho, texto.bytes()))
            return { true, nome, caminho };
    }
}

// Kinds 2 and 3: one sheet, the header row, then one row per record.
template <typename Registro>
ArquivoRoteirizador geraPlanilha(Database& db, Interacao& ui, const DestinoExportacao& destino,
    const ListaRegistros<Registro>& registros, const QString& prefixo, const QString& aba,
    const QList<ColunaVisilog>& colunas)
{
    exigePasta(ui, destino);
    const QString nome = prefixo + carimbo(db, destino) + QStringLiteral(".xls");
    const QString caminho = QDir(destino.pasta).filePath(nome);
    iniciaProgresso(ui, int(registros.size()), nome);
    if (QFileInfo::exists(caminho)
        && ui.mensagem(
               QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
               TipoMensagem::Aviso, Botoes::SimNao)
            != Resposta::Sim)
        return {};
    PlanilhaXls planilha;
    planilha.adicionaAba(aba);
    escreveCabecalhoVisilog(planilha, colunas);
    for (size_t i = 0; i < registros.size(); ++i) {
        ui.progressoAvanca(int(i));
        escreveLinhaVisilog(planilha, int(i) + 1, *registros[i]);
        ui.processaEventos();
    }
    try {
        planilha.salva(caminho);
    } catch (const Error&) {
        ui.avisa(QStringLiteral("Erro ao Salvar o arquivo no caminho ") + caminho);
        return {};
    }
    return { true, nome, caminho };
}

} // namespace

DestinoExportacao destinoDosParametros(const Result& parametros, const QLocale& locale)
{
    DestinoExportacao destino;
    destino.locale = locale;
    if (parametros.rowCount() > 0)
        destino.pasta = parametros.value(0, QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString();
    return destino;
}

QString carimboArquivoRoteirizador(const QDateTime& momento, const QLocale& locale)
{
    QString texto = momento.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (momento.time() != QTime(0, 0))
        texto += u' ' + locale.toString(momento.time(), formatoHoraLongo(locale));
    texto.remove(u'/').remove(u':');
    texto.replace(u' ', u'_');
    return texto;
}

ArquivoRoteirizador GeraArquivoRoteirizador(Database& db, Interacao& ui, const DestinoExportacao& destino,
    const ListaRegistros<TPedidoRoteirizador>& pedidos)
{
    return geraTexto(db, ui, destino, pedidos, QStringLiteral("PED"), [](const TPedidoRoteirizador& r) {
        return r.idCliente + r.numeroPedido + r.pedidoInativo + r.peso + r.volume;
    });
}

ArquivoRoteirizador GeraArquivoRoteirizador(Database& db, Interacao& ui, const DestinoExportacao& destino,
    const ListaRegistros<TClienteRoteirizador>& clientes)
{
    return geraTexto(db, ui, destino, clientes, QStringLiteral("CLI"), [](const TClienteRoteirizador& r) {
        return r.id + r.nome + r.endereco + r.cidade + r.estado + r.cep + r.telefone + r.fax;
    });
}

ArquivoRoteirizador GeraArquivoRoteirizador(Database& db, Interacao& ui, const DestinoExportacao& destino,
    const ListaRegistros<TPedidoRastreador>& pedidos)
{
    return geraPlanilha(db, ui, destino, pedidos, QStringLiteral("PED"), QStringLiteral("Pedidos_xls"),
        colunasPedidosVisilog());
}

ArquivoRoteirizador GeraArquivoRoteirizador(Database& db, Interacao& ui, const DestinoExportacao& destino,
    const ListaRegistros<TClienteRastreador>& clientes)
{
    return geraPlanilha(db, ui, destino, clientes, QStringLiteral("CLI"), QStringLiteral("Clientes_xls"),
        colunasClientesVisilog());
}

} // namespace rot
