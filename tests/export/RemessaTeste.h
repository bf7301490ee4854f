#pragma once
// Fixture of the remessa writer tests: the test company in a fresh database, an export
// folder of its own, the scripted seam, no regional setting (so pt_BR), and comparison of
// a written file with its expected copy under tests/fixtures/remessa.
#include "common/InteracaoRoteirizada.h"
#include "DadosRemessa.h"
#include "support/TestDatabase.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace rot::test
{

class RemessaTeste : public DatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString pasta() const { return dir_.path() + QStringLiteral("/exportacao"); }
    // "<base>-dd-mm-yyyy<sufixo>.txt" in the export folder, with the server's date.
    QString nomeEsperado(const QString& base, const QString& sufixo = {});
    // Every file in the export folder (hidden ones included), by name.
    QStringList arquivosDaPasta() const;

    InteracaoRoteirizada ui;

private:
    QTemporaryDir dir_;
    QByteArray localeAnterior_;
};

// The bytes of a file, read with the standard library.
QByteArray lerBytes(const QString& caminho);

// Expects the file to hold exactly the bytes of tests/fixtures/remessa/<esperado>; on a
// difference the file is kept beside the build as <esperado> for inspection.
void comparaComEsperado(const QString& arquivo, const QString& esperado);

} // namespace rot::test
