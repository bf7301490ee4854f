#include "import/ui/JanelaImportacaoRotas.h"

#include "common/Interacao.h"
#include "common/ModeloGrade.h"
#include "common/ui/Excecoes.h"
#include "common/ui/ExportaGridExcel.h"
#include "console/ui/GradeConsole.h"

#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace rot::ui
{

namespace
{

constexpr int kTamanhoMensagem = 250;

QList<ColunaLista> colunasInconsistencias()
{
    return {
        { .campo = "SEQUENCIAL_PEDIDO", .titulo = "Pedido", .formato = FormatoColuna::Numero, .largura = 90 },
        { .campo = "PLACA", .titulo = "Placa", .largura = 90 },
        { .campo = "DESCRICAO_INCONSISTENCIA", .titulo = "Mensagem", .largura = 500, .estica = true }
    };
}

} // namespace

JanelaImportacaoRotas::JanelaImportacaoRotas(const QString& objectName, const QString& titulo,
    std::unique_ptr<retorno::ImportadorArquivoRetorno> importador, Interacao& interacao, QWidget* parent)
    : TF_Single_Form5(parent)
    , importador_(std::move(importador))
    , interacao_(interacao)
{
    setObjectName(objectName);
    setWindowTitle(titulo);
    btnExportarExcel = adicionaBotao(QStringLiteral("btnExportarExcel"), QStringLiteral("&Exportar"),
        QStringLiteral("Exportar"), style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(btnExportarExcel, &QToolButton::clicked, this, &JanelaImportacaoRotas::btnExportarExcelClick);
    cxGridPendentes = new GradeConsole(QStringLiteral("cxGridPendentes"), colunasInconsistencias(), this);
    conteudo()->setContentsMargins(6, 6, 6, 6);
    conteudo()->addWidget(cxGridPendentes, 1);
    resize(900, 500);
}

JanelaImportacaoRotas::~JanelaImportacaoRotas() = default;

ModeloGrade& JanelaImportacaoRotas::qryInconsistencias() const
{
    return cxGridPendentes->modelo();
}

qlonglong JanelaImportacaoRotas::processaArquivo(const QString& caminho, qlonglong codigo_empresa)
{
    return executa([&] { return importador_->processaArquivo(caminho, codigo_empresa); });
}

void JanelaImportacaoRotas::carregaInconsistencias()
{
    // The run's inconsistencies live only here: a run with any was rolled back.
    QList<QVector<QVariant>> linhas;
    for (const retorno::Inconsistencia& i : importador_->inconsistencias())
        linhas.append({ i.id, i.pedido, i.placa, i.descricao.left(kTamanhoMensagem), i.romaneio, i.empresa,
            i.dataImportacao });
    qryInconsistencias().carrega(
        { "ID_INCONSISTENCIA", "SEQUENCIAL_PEDIDO", "PLACA", "DESCRICAO_INCONSISTENCIA",
            "SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "DATA_IMPORTACAO" },
        linhas);
}

void JanelaImportacaoRotas::btnExportarExcelClick()
{
    protege(this, [this] { ExportaGridExcel(*cxGridPendentes, interacao_); });
}

} // namespace rot::ui
