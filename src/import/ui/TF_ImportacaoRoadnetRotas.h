#pragma once
// The Roadnet importer's window ("Importação Roadnet Inconsistências").
#include "common/db/Database.h"
#include "import/ui/JanelaImportacaoRotas.h"

namespace rot::ui
{

class TF_ImportacaoRoadnetRotas : public JanelaImportacaoRotas
{
    Q_OBJECT
public:
    TF_ImportacaoRoadnetRotas(Database& db, Interacao& interacao, QWidget* parent = nullptr);
    // Around an importer that ran already (the dispatcher's).
    TF_ImportacaoRoadnetRotas(std::unique_ptr<retorno::ImportadorArquivoRetorno> importador,
        Interacao& interacao, QWidget* parent = nullptr);
    qlonglong processaRetorno(const QString& caminho, qlonglong codigo_empresa);
};

} // namespace rot::ui
