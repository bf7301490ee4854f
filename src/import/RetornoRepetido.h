#pragma once
// A return file imported twice: a company's run that is still standing (an undo deletes
// the run's row) and stored these very bytes. The second import would only collide with
// the first one's romaneios order by order; saying which run holds the file is clearer.
#include "common/db/Database.h"

#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace rot::retorno
{

struct ImportacaoAnterior {
    qlonglong idRetorno = 0;
    QDateTime dataImportacao;
    QString nomeArquivo;
};

// The oldest standing run of the company whose stored file is `bytes`; none when the
// bytes were never imported there or every such run was undone.
std::optional<ImportacaoAnterior> importacaoAnterior(
    Database& db, qlonglong empresa, const QByteArray& bytes);

// "O arquivo X já foi importado na rota N, em dd/MM/yyyy hh:mm, e a rota não foi desfeita."
QString descricaoRepetido(const QString& nomeArquivo, const ImportacaoAnterior& anterior);

} // namespace rot::retorno
