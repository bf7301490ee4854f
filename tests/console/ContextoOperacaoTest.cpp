// An operation's context refuses rows of another company than its own, naming both.
#include "console/ContextoOperacao.h"
#include "common/Error.h"
#include "common/InteracaoRoteirizada.h"

#include <gtest/gtest.h>

using namespace rot;

namespace
{

// Rows with or without their own CODIGO_EMPRESA (null: the field is absent).
LinhasGrade linhas(QList<QVariant> empresas)
{
    return { int(empresas.size()), [empresas](int linha, const QString& campo) {
                return campo == QLatin1String("CODIGO_EMPRESA") ? empresas.at(linha) : QVariant(linha + 100);
            } };
}

} // namespace

TEST(ContextoOperacao, LinhasDeOutraEmpresaSaoRecusadas)
{
    const struct {
        const char* caso;
        QList<QVariant> empresas;
        qlonglong empresaDasLinhas;
        QString recusa; // empty: accepted
    } casos[] = {
        { "rows of the operation's company", { 5, 5 }, 5, {} },
        { "a list of no company", { QVariant(), QVariant() }, 0, {} },
        { "no row", {}, 3, {} },
        { "rows of the company searched before", { 3, 3 }, 3,
            "OPERAÇÃO NÃO PERMITIDA! Os registros marcados são da empresa 3, e a operação é da empresa 5. "
            "Localize os "
            "registros da empresa 5 e marque-os novamente." },
        { "one row of another company among them", { 5, 4 }, 5,
            "OPERAÇÃO NÃO PERMITIDA! Os registros marcados são da empresa 4, e a operação é da empresa 5. "
            "Localize os "
            "registros da empresa 5 e marque-os novamente." },
        { "rows without their own company, from a list of another one", { QVariant(), QVariant() }, 2,
            "OPERAÇÃO NÃO PERMITIDA! Os registros marcados são da empresa 2, e a operação é da empresa 5. "
            "Localize os "
            "registros da empresa 5 e marque-os novamente." },
    };
    for (const auto& c : casos) {
        ContextoOperacao contexto;
        contexto.empresa = 5;
        contexto.linhas = linhas(c.empresas);
        contexto.empresaDasLinhas = c.empresaDasLinhas;
        InteracaoRoteirizada ui;
        bool recusou = false;
        try {
            garanteLinhasDaEmpresa(contexto, ui);
        } catch (const Abort&) {
            recusou = true;
        }
        EXPECT_EQ(recusou, !c.recusa.isEmpty()) << c.caso;
        EXPECT_EQ(ui.textos(), c.recusa.isEmpty() ? QStringList() : QStringList { c.recusa }) << c.caso;
    }
}
