#include "BancoBench.h"

#include "common/Funcoes.h"
#include "console/ListasPedidos.h"

#include <memory>
#include <QStringList>

namespace rot::bench
{

namespace
{

// A libpq connection-string value: quoted, with quotes and backslashes escaped.
QString valorConexao(QString valor)
{
    valor.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + valor + u'\'';
}

} // namespace

Database& banco()
{
    static const std::unique_ptr<Database> db = [] {
        const QString nome = qEnvironmentVariable("ROT_BENCH_DB");
        return Database::open(nome.isEmpty() ? QString() : QStringLiteral("dbname=") + valorConexao(nome));
    }();
    return *db;
}

qlonglong empresa()
{
    bool ok = false;
    const qlonglong valor = qEnvironmentVariable("ROT_BENCH_EMPRESA").toLongLong(&ok);
    return ok ? valor : 3;
}

Periodo ultimosDias(int dias)
{
    const QDate hoje = DataHoraServidor(banco()).date();
    return { hoje.addDays(1 - dias), hoje };
}

const Result& listaPendentes()
{
    static const Result lista = [] {
        const Periodo p = ultimosDias(60);
        return abreListaPedidos(banco(), ListaPedidos::Pendentes, { empresa(), p.inicio, p.fim });
    }();
    return lista;
}

LinhasGrade primeirasMarcadas(int quantidade)
{
    const Result& r = listaPendentes();
    QList<int> linhas(qMin(quantidade, r.rowCount()));
    for (int i = 0; i < linhas.size(); ++i)
        linhas[i] = i;
    return linhasMarcadasDe(r, std::move(linhas));
}

QList<qlonglong> pedidosPendentes(int quantidade)
{
    // The benchmarks take prefixes of the whole list.
    static const QList<qlonglong> todos = [] {
        const Result& r = listaPendentes();
        QList<qlonglong> out;
        const int coluna = r.columnIndex(QStringLiteral("SEQUENCIAL_PEDIDO"));
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.value(i, coluna).toLongLong();
        return out;
    }();
    return todos.mid(0, quantidade);
}

} // namespace rot::bench
