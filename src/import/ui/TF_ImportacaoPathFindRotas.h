#pragma once
// The PathFind importer's window ("Importação Pathfind Inconsistências"), with its two
// stop layouts.
#include "common/db/Database.h"
#include "import/ui/JanelaImportacaoRotas.h"

namespace rot::ui
{

class TF_ImportacaoPathFindRotas : public JanelaImportacaoRotas
{
    Q_OBJECT
public:
    // `monitoramento`: the company's trip monitoring with PathFind chooses processaRetornoMonitorado.
    TF_ImportacaoPathFindRotas(
        Database& db, Interacao& interacao, bool monitoramento, QWidget* parent = nullptr);
    // Around an importer that ran already (the dispatcher's).
    TF_ImportacaoPathFindRotas(std::unique_ptr<retorno::ImportadorArquivoRetorno> importador,
        Interacao& interacao, QWidget* parent = nullptr);
    qlonglong processaRetorno(const QString& caminho, qlonglong codigo_empresa);
    qlonglong processaRetornoMonitorado(const QString& caminho, qlonglong codigo_empresa);

private:
    retorno::ImportadorPathFind& pathFind()
    {
        return static_cast<retorno::ImportadorPathFind&>(importadorBase());
    }
};

} // namespace rot::ui
