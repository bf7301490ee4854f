#pragma once
// The Visilog importer's window ("Importação de Rotas Visilog"): the run of the
// route service's reply, and the inconsistencies it stored.
#include "common/db/Database.h"
#include "import/ui/JanelaImportacaoRotas.h"

namespace rot::ui
{

class TF_ImportacaoVisilogRotas : public JanelaImportacaoRotas
{
    Q_OBJECT
public:
    TF_ImportacaoVisilogRotas(Database& db, Interacao& interacao, QWidget* parent = nullptr);
    // Around an importer that ran already (the dispatcher's).
    TF_ImportacaoVisilogRotas(std::unique_ptr<retorno::ImportadorArquivoRetorno> importador,
        Interacao& interacao, QWidget* parent = nullptr);
    qlonglong processaRetorno(const QString& arquivoJSon, qlonglong codigo_empresa);
};

} // namespace rot::ui
