#include "PlanilhaPedidos.h"

#include <freexl.h>
#include <memory>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>
#include <string>

namespace roteirizador
{
namespace
{

struct FechaFreeXl {
    void operator()(const void* handle) const { freexl_close(handle); }
};

void confere(int resultado, const char* operacao, const QString& caminho)
{
    if (resultado != FREEXL_OK)
        throw std::runtime_error(QStringLiteral("%1: %2 falhou (%3)")
                                     .arg(caminho, QLatin1String(operacao))
                                     .arg(resultado)
                                     .toStdString());
}

} // namespace

QList<PedidoPlanejado> lePedidosPlanilhaVisilog(const QString& caminho)
{
    const void* bruto = nullptr;
    const int aberto = freexl_open(QFile::encodeName(caminho).constData(), &bruto);
    std::unique_ptr<const void, FechaFreeXl> planilha(bruto);
    confere(aberto, "freexl_open", caminho);
    confere(freexl_select_active_worksheet(planilha.get(), 0), "freexl_select_active_worksheet", caminho);
    unsigned int linhas = 0;
    unsigned short colunas = 0;
    confere(freexl_worksheet_dimensions(planilha.get(), &linhas, &colunas), "freexl_worksheet_dimensions",
        caminho);

    QList<PedidoPlanejado> pedidos;
    for (unsigned int l = 1; l < linhas; ++l) {
        FreeXL_CellValue valor;
        confere(freexl_get_cell_value(planilha.get(), l, 0, &valor), "freexl_get_cell_value", caminho);
        PedidoPlanejado p;
        switch (valor.type) {
        case FREEXL_CELL_NULL:
            continue;
        case FREEXL_CELL_INT:
            p.pedido = valor.value.int_value;
            break;
        case FREEXL_CELL_DOUBLE:
            p.pedido = qlonglong(valor.value.double_value);
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: {
            bool ok = false;
            p.pedido = QString::fromUtf8(valor.value.text_value).trimmed().toLongLong(&ok);
            if (!ok)
                throw std::runtime_error(QStringLiteral("%1: linha %2: documento não numérico")
                                             .arg(caminho)
                                             .arg(l + 1)
                                             .toStdString());
            break;
        }
        default:
            throw std::runtime_error(
                QStringLiteral("%1: linha %2: documento não numérico").arg(caminho).arg(l + 1).toStdString());
        }
        pedidos.append(p);
    }
    return pedidos;
}

QByteArray rotasVisilog(const QList<QList<PedidoPlanejado>>& rotas, const Plano& plano)
{
    QJsonArray saida;
    for (int r = 0; r < rotas.size(); ++r) {
        QJsonArray paradas;
        for (int i = 0; i < rotas[r].size(); ++i)
            paradas.append(QJsonObject { { "PED_DOC", rotas[r][i].pedido },
                { "PED_ROTA_SEQ", int(rotas[r].size() - i) }, { "PED_ROTA", r + 1 } });
        saida.append(QJsonObject { { "ROT_PLACA", plano.placas[r % plano.placas.size()] },
            { "ROT_CODROTA", QStringLiteral("R%1").arg(r + 1, 4, 10, QLatin1Char('0')) },
            { "ROT_LISTPED", paradas } });
    }
    return "T" + QJsonDocument(saida).toJson(QJsonDocument::Compact);
}

} // namespace roteirizador
