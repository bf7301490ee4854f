#include "import/ui/TF_ImportacaoVisilogRotas.h"

namespace rot::ui
{

TF_ImportacaoVisilogRotas::TF_ImportacaoVisilogRotas(Database& db, Interacao& interacao, QWidget* parent)
    : TF_ImportacaoVisilogRotas(
        std::make_unique<retorno::ImportadorVisilog>(db, interacao), interacao, parent)
{
}

TF_ImportacaoVisilogRotas::TF_ImportacaoVisilogRotas(
    std::unique_ptr<retorno::ImportadorArquivoRetorno> importador, Interacao& interacao, QWidget* parent)
    : JanelaImportacaoRotas(QStringLiteral("F_ImportacaoVisilogRotas"),
        QStringLiteral("Importação de Rotas Visilog"), std::move(importador), interacao, parent)
{
}

qlonglong TF_ImportacaoVisilogRotas::processaRetorno(const QString& arquivoJSon, qlonglong codigo_empresa)
{
    return executa([&] {
        return static_cast<retorno::ImportadorVisilog&>(importadorBase())
            .processaRetorno(arquivoJSon, codigo_empresa);
    });
}

} // namespace rot::ui
