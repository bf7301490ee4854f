#pragma once
// The per-run files of the generic planner and of Visilog: one file of customers and
// one of orders per export, named after the server's moment of the run. The generic
// planner gets fixed-width text files ("CLI…txt", "PED…txt", Windows-1252, CR LF) made
// of its records' fields; Visilog gets legacy workbooks ("CLI…xls" with the sheet
// "Clientes_xls", "PED…xls" with "Pedidos_xls"). The caller records what went out only
// when a file was written (`gerado`), under the name it returns.
#include "common/db/Database.h"
#include "common/db/Result.h"
#include "common/FormatoRegional.h"
#include "common/Interacao.h"
#include "export/RegistrosExportacao.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace rot
{

// Where an export run writes and how it names its files.
struct DestinoExportacao {
    QString pasta; // CAMINHO_GRAVACAO_ARQUIVO_EXP of the company
    QLocale locale = LocaleRegional(); // its long time format names the files
};
// The destination of a company's parameter row (Q_Parametros; no row: no folder).
DestinoExportacao destinoDosParametros(const Result& parametros, const QLocale& locale = LocaleRegional());

struct ArquivoRoteirizador {
    bool gerado = false; // false: the user declined to replace a workbook, or it could not be saved
    QString nome; // the file's name without folder, when generated
    QString caminho; // the full path, when generated
};

// The run's stamp: the date dd/mm/yyyy, a blank and the time in the locale's long time
// format (no time zone), with "/" and ":" removed and blanks made "_"
// (13/12/2026 21:30:45 gives 13122026_213045). At exactly midnight the date alone.
QString carimboArquivoRoteirizador(const QDateTime& momento, const QLocale& locale);

// Each writer first refuses an empty folder ("OPERAÇÃO NÃO PERMITIDA! É necessário
// configurar o "Caminho Arquivo Exportação"…", progress hidden, rot::Abort), then shows
// its progress on the panel.
//
// Text files (layout 1): a name the same second already used gets "_1", "_2"… so an
// earlier file is never replaced. A file that cannot be written throws rot::Error.
ArquivoRoteirizador GeraArquivoRoteirizador(Database& db, Interacao& ui, const DestinoExportacao& destino,
    const ListaRegistros<TPedidoRoteirizador>& pedidos);
ArquivoRoteirizador GeraArquivoRoteirizador(Database& db, Interacao& ui, const DestinoExportacao& destino,
    const ListaRegistros<TClienteRoteirizador>& clientes);
// Workbooks (Visilog): an existing file of the name is replaced only when the user says
// so ("O Arquivo informado já existe…", Yes/No); a workbook that cannot be saved is
// reported ("Erro ao Salvar o arquivo no caminho …"). Either way nothing is generated.
ArquivoRoteirizador GeraArquivoRoteirizador(Database& db, Interacao& ui, const DestinoExportacao& destino,
    const ListaRegistros<TPedidoRastreador>& pedidos);
ArquivoRoteirizador GeraArquivoRoteirizador(Database& db, Interacao& ui, const DestinoExportacao& destino,
    const ListaRegistros<TClienteRastreador>& clientes);

} // namespace rot
