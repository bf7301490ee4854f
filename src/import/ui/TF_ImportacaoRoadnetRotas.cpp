#include "import/ui/TF_ImportacaoRoadnetRotas.h"

namespace rot::ui
{

TF_ImportacaoRoadnetRotas::TF_ImportacaoRoadnetRotas(Database& db, Interacao& interacao, QWidget* parent)
    : TF_ImportacaoRoadnetRotas(
        std::make_unique<retorno::ImportadorRoadnet>(db, interacao), interacao, parent)
{
}

TF_ImportacaoRoadnetRotas::TF_ImportacaoRoadnetRotas(
    std::unique_ptr<retorno::ImportadorArquivoRetorno> importador, Interacao& interacao, QWidget* parent)
    : JanelaImportacaoRotas(QStringLiteral("F_ImportacaoRoadnetRotas"),
        QStringLiteral("Importação Roadnet Inconsistências"), std::move(importador), interacao, parent)
{
}

qlonglong TF_ImportacaoRoadnetRotas::processaRetorno(const QString& caminho, qlonglong codigo_empresa)
{
    return executa([&] {
        return static_cast<retorno::ImportadorRoadnet&>(importadorBase())
            .processaRetorno(caminho, codigo_empresa);
    });
}

} // namespace rot::ui
