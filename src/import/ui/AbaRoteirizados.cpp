#include "import/ui/AbaRoteirizados.h"

#include "common/ModeloGrade.h"
#include "console/FiltroGrade.h"
#include "console/ui/GradeConsole.h"
#include "console/ui/TF_IntegracaoPedidosRoteirizacao.h"
#include "import/ColunasRetorno.h"
#include "import/ui/DialogoPreviaDesfazer.h"
#include "import/ui/TF_RoteirizadosDetalhes.h"

#include <QDateEdit>
#include <QDesktopServices>
#include <QDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace rot::ui
{

namespace
{

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

} // namespace

AbaRoteirizados::AbaRoteirizados(
    TF_IntegracaoPedidosRoteirizacao& console, AberturaArquivo abre, ExibicaoPrevia previa, QWidget* parent)
    : QWidget(parent)
    , console_(console)
    , abre_(std::move(abre))
    , previa_(std::move(previa))
{
    setObjectName(QStringLiteral("pnlRoteirizados"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    cxGridRota = new GradeConsole(QStringLiteral("cxGridRota"), retorno::colunasRoteirizados(), this);
    h->addWidget(cxGridRota, 1);
    auto* painel = new QVBoxLayout;
    btnDetalhesRota
        = botao(this, "btnDetalhesRota", QStringLiteral("Detalhes"), QStringLiteral("Visualizar Detalhes"));
    btnExcluirRota = botao(this, "btnExcluirRota", QStringLiteral("Excluir"), QStringLiteral("Excluir Rota"));
    btnVisualizarArq = botao(
        this, "btnVisualizarArq", QStringLiteral("Arquivo"), QStringLiteral("Visualizar Arquivo de Retorno"));
    btnVisualizarArq->setEnabled(false);
    painel->addWidget(btnDetalhesRota);
    painel->addWidget(btnExcluirRota);
    painel->addWidget(btnVisualizarArq);
    painel->addStretch(1);
    h->addLayout(painel);

    detalhes = new TF_RoteirizadosDetalhes(console.database(), &console);
    detalhes->setObjectName(QStringLiteral("F_RoteirizadosDetalhes"));

    connect(btnDetalhesRota, &QPushButton::clicked, this, &AbaRoteirizados::btnDetalhesRotaClick);
    connect(btnExcluirRota, &QPushButton::clicked, this, &AbaRoteirizados::btnExcluirRotaClick);
    connect(btnVisualizarArq, &QPushButton::clicked, this, &AbaRoteirizados::btnVisualizarArqClick);
    connect(cxGridRota->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &AbaRoteirizados::atualizaBotaoArquivo);
    connect(
        &cxGridRota->filtro(), &QAbstractItemModel::modelReset, this, &AbaRoteirizados::atualizaBotaoArquivo);
    connect(&cxGridRota->filtro(), &QAbstractItemModel::layoutChanged, this,
        &AbaRoteirizados::atualizaBotaoArquivo);
    connect(&cxGridRota->filtro(), &QAbstractItemModel::rowsRemoved, this,
        &AbaRoteirizados::atualizaBotaoArquivo);
    connect(cxGridRota, &QAbstractItemView::doubleClicked, this, &AbaRoteirizados::mostraInconsistencias);
}

retorno::FiltroRetornos AbaRoteirizados::qryRetornoBeforeOpen(const ContextoOperacao& contexto) const
{
    return { .empresa = contexto.empresa, .dataInicial = contexto.inicio, .dataFinal = contexto.fim };
}

void AbaRoteirizados::fechaRetornos()
{
    cxGridRota->fecha();
    atualizaBotaoArquivo();
}

void AbaRoteirizados::abreRetornos(const ContextoOperacao& contexto)
{
    try {
        cxGridRota->carrega(
            retorno::abreRetornos(console_.database(), qryRetornoBeforeOpen(contexto)), contexto.empresa);
    } catch (...) {
        cxGridRota->fecha();
        atualizaBotaoArquivo();
        throw;
    }
    if (cxGridRota->filtro().rowCount() > 0 && !cxGridRota->currentIndex().isValid())
        cxGridRota->setCurrentIndex(cxGridRota->filtro().index(0, 0));
    atualizaBotaoArquivo();
}

qlonglong AbaRoteirizados::idAtual() const
{
    const int linha = cxGridRota->linhaAtual();
    return linha < 0
        ? 0
        : cxGridRota->modelo().valor(linha, QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).toLongLong();
}

void AbaRoteirizados::atualizaBotaoArquivo()
{
    const int linha = cxGridRota->linhaAtual();
    const QVariant arquivo
        = linha < 0 ? QVariant() : cxGridRota->modelo().valor(linha, QStringLiteral("ARQUIVO"));
    btnVisualizarArq->setEnabled(!arquivo.isNull() && !arquivo.toByteArray().isEmpty());
}

void AbaRoteirizados::mostraInconsistencias(const QModelIndex& indice)
{
    if (!indice.isValid()
        || indice.column() != cxGridRota->modelo().coluna(QStringLiteral("INCONSISTENCIAS")))
        return;
    const int linha = cxGridRota->filtro().mapToSource(indice).row();
    QDialog d(this);
    d.setObjectName(QStringLiteral("dlgInconsistencias"));
    d.setWindowTitle(QStringLiteral("Inconsistências"));
    auto* v = new QVBoxLayout(&d);
    auto* texto = new QPlainTextEdit(
        cxGridRota->modelo().valor(linha, QStringLiteral("INCONSISTENCIAS")).toString(), &d);
    texto->setReadOnly(true);
    texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    texto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(texto);
    d.resize(800, 300);
    d.exec();
}

void AbaRoteirizados::btnDetalhesRotaClick()
{
    console_.executaOperacao([this] {
        const qlonglong id = idAtual();
        if (id == 0)
            return;
        const ContextoOperacao contexto = contextoDaLinhaAtual();
        garanteLinhasDaEmpresa(contexto, console_.interacao());
        detalhes->defineRetorno(id, contexto.layout.codigo());
        detalhes->exec();
    });
}

ContextoOperacao AbaRoteirizados::contextoDaLinhaAtual() const
{
    ContextoOperacao c = console_.contexto();
    const int linha = cxGridRota->linhaAtual();
    const ModeloGrade& m = cxGridRota->modelo();
    c.linhas = LinhasGrade(
        linha < 0 ? 0 : 1, [&m, linha](int, const QString& campo) { return m.valor(linha, campo); });
    c.empresaDasLinhas = cxGridRota->empresa();
    return c;
}

void AbaRoteirizados::btnExcluirRotaClick()
{
    console_.executaOperacao([this] {
        const qlonglong id = idAtual();
        if (id == 0)
            return; // an empty list: nothing happens
        // The run belongs to the company the undo is decided by.
        const ContextoOperacao contexto = contextoDaLinhaAtual();
        garanteLinhasDaEmpresa(contexto, console_.interacao());
        retorno::PassosDesfazer passos;
        passos.mostraPrevia = [this](const retorno::PreviaDesfazer& p) {
            if (previa_)
                previa_(p);
            else
                DialogoPreviaDesfazer(p, &console_).exec();
        };
        passos.reabreLista = [this, contexto] { abreRetornos(contexto); };
        // The error of the call is left to the list: the run stays, the reason is in it.
        retorno::desfazRetorno(console_.database(), console_.interacao(), id, contexto.empresa,
            contexto.layout.codigo(), passos);
    });
}

void AbaRoteirizados::btnVisualizarArqClick()
{
    console_.executaOperacao([this] {
        const int linha = cxGridRota->linhaAtual();
        if (linha < 0)
            return;
        const ModeloGrade& m = cxGridRota->modelo();
        const QVariant bytes = m.valor(linha, QStringLiteral("ARQUIVO"));
        if (bytes.isNull())
            return;
        const QString caminho = retorno::gravaArquivoTemporario(
            { m.valor(linha, QStringLiteral("NOME_ARQUIVO")).toString(), bytes.toByteArray() }, idAtual());
        if (abre_)
            abre_(caminho);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
    });
}

AbaRoteirizados* ligaAbaRoteirizados(
    TF_IntegracaoPedidosRoteirizacao& console, AberturaArquivo abre, ExibicaoPrevia previa)
{
    auto* aba
        = new AbaRoteirizados(console, std::move(abre), std::move(previa), console.paginaRoteirizados());
    if (QLayout* l = console.paginaRoteirizados()->layout())
        l->addWidget(aba);
    console.defineListaRoteirizados({ .reabre = [aba](const ContextoOperacao& c) { aba->abreRetornos(c); },
        .fecha = [aba] { aba->fechaRetornos(); } });
    return aba;
}

} // namespace rot::ui
