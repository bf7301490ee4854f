#include "common/planilha/PlanilhaXlsx.h"

#include "common/Error.h"

#include <QFile>

#include <memory>
#include <vector>
#include <xlsxwriter.h>

namespace rot
{

namespace
{

const QString contexto = QStringLiteral("planilha xlsx");

[[noreturn]] void falha(lxw_error erro)
{
    throw Error(QString::fromUtf8(lxw_strerror(erro)), contexto);
}

void confere(lxw_error erro)
{
    if (erro != LXW_NO_ERROR)
        falha(erro);
}

// workbook_close() both writes and frees; a workbook abandoned by an exception is freed
// without writing.
struct LiberaWorkbook {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

} // namespace

PlanilhaXlsx::PlanilhaXlsx()
    : Planilha(1048576, 16384)
{
}

void PlanilhaXlsx::gravaArquivo(const QString& caminho) const
{
    const QByteArray nomeArquivo = QFile::encodeName(caminho);
    std::unique_ptr<lxw_workbook, LiberaWorkbook> workbook(workbook_new(nomeArquivo.constData()));
    if (!workbook)
        throw Error(QStringLiteral("Não foi possível iniciar a planilha"), contexto);

    // One format object per number format in use; index 0 (general) needs none.
    std::vector<lxw_format*> objetosFormato(static_cast<std::size_t>(formatos().size()), nullptr);
    for (qsizetype i = 1; i < formatos().size(); ++i) {
        objetosFormato[i] = workbook_add_format(workbook.get());
        if (!objetosFormato[i])
            falha(LXW_ERROR_MEMORY_MALLOC_FAILED);
        const QByteArray codigo = formatos()[i].toUtf8();
        // The library would cut a longer code silently.
        if (codigo.size() >= LXW_FORMAT_FIELD_LEN)
            throw Error(QStringLiteral("Formato numérico longo demais: %1").arg(formatos()[i]), contexto);
        format_set_num_format(objetosFormato[i], codigo.constData());
    }

    for (const Aba& aba : abas()) {
        lxw_worksheet* folha = workbook_add_worksheet(workbook.get(), aba.nome.toUtf8().constData());
        if (!folha)
            throw Error(QStringLiteral("Não foi possível criar a aba \"%1\"").arg(aba.nome), contexto);
        for (const auto& [coluna, caracteres] : aba.larguras) {
            lxw_row_col_options oculta { 1, 0, 0 };
            const auto c = static_cast<lxw_col_t>(coluna);
            confere(worksheet_set_column_opt(
                folha, c, c, caracteres, nullptr, caracteres == 0 ? &oculta : nullptr));
        }
        for (const Celula& celula : aba.celulas) {
            if (celula.tipo == Celula::Texto)
                confere(worksheet_write_string(folha, celula.linha, celula.coluna,
                    textos()[celula.indice].toUtf8().constData(), nullptr));
            else
                confere(worksheet_write_number(
                    folha, celula.linha, celula.coluna, celula.numero, objetosFormato[celula.indice]));
        }
    }

    confere(workbook_close(workbook.release()));
}

} // namespace rot
