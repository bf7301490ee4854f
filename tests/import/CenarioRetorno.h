#pragma once
// The stand-in ERP as a return import finds it: company 3 (PathFind) and company 5
// (Roadnet) on the console's registry, their orders, vehicles, and the fleet catalogues
// a toll posting reads; the committed return files; and the run of an importer with
// scripted answers.
#include "common/db/Database.h"
#include "common/InteracaoRoteirizada.h"
#include "import/ImportadorArquivo.h"
#include "support/ImpressaoQt.h"

#include <ostream>
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace rot::test
{

inline constexpr int kEmpresaPathFind = 3;
inline constexpr int kEmpresaRoadnet = 5;

// Companies 3 and 5 with closed orders 301-303 (company 3; 302 delivered to place 1 of
// customer 11) and 501-503 (company 5), all of customer 10 unless said; vehicles
// 1 "ABC-1234", 2 "XYZ 9876", 3 "DEF-5678" (owner 7). The connection's date style set.
void cenarioRetorno(Database& db);

// What a toll posting needs: expense type 50 (group 5; approval as given), trip category
// 4 as the company's, and the company's own supplier; set as the company's toll type.
void cadastroPedagio(Database& db, int empresa, bool necessitaAprovacao = false);

// A committed return file (tests/import/arquivos).
QByteArray arquivoFixo(const QString& nome);

// Lines of PathFind records, for files built in a test.
QString linhaCabecalho(const QString& placa, int entregas, const QString& km, const QString& pedagio);
QString linhaParada(const QString& placa, int ordem, qlonglong cliente, qlonglong pedido,
    const QString& latitude = "-23.5", const QString& longitude = "-46.6");
QString linhaParada146(const QString& idRoute, const QString& placa, int ordem, qlonglong cliente,
    qlonglong pedido, const QString& codigo = "R1", const QString& poi = "POI");
QString linhaPoly(const QString& polyline);
// The lines joined with CR LF (and one after the last), as Windows-1252 bytes.
QByteArray arquivoDe(const QStringList& linhas);

// An importer run over a file written to a temporary folder.
struct ExecucaoRetorno {
    qlonglong resultado = -1;
    retorno::ResultadoImportacao detalhes;
    QStringList mensagens;
};
class Importacao
{
public:
    explicit Importacao(Database& db)
        : db_(db)
    {
    }
    ExecucaoRetorno roadnet(
        const QByteArray& arquivo, qlonglong empresa = kEmpresaRoadnet, bool ensaio = false);
    ExecucaoRetorno pathFind(const QByteArray& arquivo, qlonglong empresa = kEmpresaPathFind,
        qlonglong tipoPedagio = 0, bool monitoramento = false, bool ensaio = false);
    InteracaoRoteirizada& ui() { return ui_; }
    QString caminho(const QString& nome) const { return dir_.filePath(nome); }

private:
    ExecucaoRetorno executa(
        retorno::ImportadorArquivoRetorno& importador, const QByteArray& arquivo, qlonglong empresa);
    Database& db_;
    InteracaoRoteirizada ui_;
    QTemporaryDir dir_;
};

// Counts that say whether anything of a run stayed: runs, romaneios, links, linked
// orders, trip records and items, inconsistencies, and a digest of the orders' import
// columns and of the coordinates.
QString estadoDoBanco(Database& db);

} // namespace rot::test
