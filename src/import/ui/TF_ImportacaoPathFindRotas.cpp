#include "import/ui/TF_ImportacaoPathFindRotas.h"

namespace rot::ui
{

namespace
{
std::unique_ptr<retorno::ImportadorPathFind> importadorPathFind(
    Database& db, Interacao& interacao, bool monitoramento)
{
    auto i = std::make_unique<retorno::ImportadorPathFind>(db, interacao);
    i->monitoramento = monitoramento;
    return i;
}
} // namespace

TF_ImportacaoPathFindRotas::TF_ImportacaoPathFindRotas(
    Database& db, Interacao& interacao, bool monitoramento, QWidget* parent)
    : TF_ImportacaoPathFindRotas(importadorPathFind(db, interacao, monitoramento), interacao, parent)
{
}

TF_ImportacaoPathFindRotas::TF_ImportacaoPathFindRotas(
    std::unique_ptr<retorno::ImportadorArquivoRetorno> importador, Interacao& interacao, QWidget* parent)
    : JanelaImportacaoRotas(QStringLiteral("F_ImportacaoPathFindRotas"),
        QStringLiteral("Importação Pathfind Inconsistências"), std::move(importador), interacao, parent)
{
}

qlonglong TF_ImportacaoPathFindRotas::processaRetorno(const QString& caminho, qlonglong codigo_empresa)
{
    return executa([&] { return pathFind().processaRetorno(caminho, codigo_empresa); });
}

qlonglong TF_ImportacaoPathFindRotas::processaRetornoMonitorado(
    const QString& caminho, qlonglong codigo_empresa)
{
    return executa([&] { return pathFind().processaRetornoMonitorado(caminho, codigo_empresa); });
}

} // namespace rot::ui
