#pragma once
// The file question of "Processar Retorno": a text file ("Arquivos de Texto (*.txt)"),
// and the choice to simulate the import instead (every check, nothing kept).
#include <optional>
#include <QString>

class QWidget;

namespace rot::ui
{

struct ArquivoRetornoEscolhido {
    QString caminho;
    bool simular = false;
};

// The file dialog with a "Simular" check box; nothing when the user cancels.
std::optional<ArquivoRetornoEscolhido> escolheArquivoRetorno(QWidget* pai);

// The filter as the planners' return files are named.
QString filtroArquivoRetorno();

} // namespace rot::ui
