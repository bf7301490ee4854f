#include "BancoBench.h"

#include "RelayLatencia.h"

#include "common/Funcoes.h"
#include "console/ListasPedidos.h"

#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <QStringList>
#include <QTemporaryFile>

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

RelayLatencia* relayLatencia()
{
    static const std::unique_ptr<RelayLatencia> relay = []() -> std::unique_ptr<RelayLatencia> {
        bool ok = false;
        const int ms = qEnvironmentVariable("ROT_BENCH_LATENCIA_MS").toInt(&ok);
        if (!ok || ms < 0)
            return nullptr;
        auto r = std::make_unique<RelayLatencia>(std::chrono::milliseconds(ms));
        if (!r->ok())
            throw Error(QStringLiteral("o relé de latência não abriu a sua porta"));
        return r;
    }();
    return relay.get();
}

QString conexaoBench()
{
    const QString nome = qEnvironmentVariable("ROT_BENCH_DB");
    QString conninfo = nome.isEmpty() ? QString() : QStringLiteral("dbname=") + valorConexao(nome);
    if (const RelayLatencia* relay = relayLatencia())
        conninfo += QStringLiteral(" host=127.0.0.1 port=%1").arg(relay->porta());
    return conninfo.trimmed();
}

Database& banco()
{
    static const std::unique_ptr<Database> db = Database::open(conexaoBench());
    return *db;
}

int idasEVoltas(const std::function<void()>& corpo)
{
    QTemporaryFile rastro;
    if (!rastro.open())
        throw Error(QStringLiteral("não foi possível criar o arquivo de rastro"));
    FILE* f = std::fopen(rastro.fileName().toLocal8Bit().constData(), "w");
    if (!f)
        throw Error(QStringLiteral("não foi possível abrir o arquivo de rastro"));
    PQtrace(banco().handle(), f);
    try {
        corpo();
    } catch (...) {
        PQuntrace(banco().handle());
        std::fclose(f);
        throw;
    }
    PQuntrace(banco().handle());
    std::fclose(f);
    int total = 0;
    for (const QByteArray& linha : rastro.readAll().split('\n')) {
        const QList<QByteArray> campos = linha.split('\t');
        if (campos.size() > 3 && campos[1] == "F"
            && (campos[3].startsWith("Sync") || campos[3].startsWith("Query")))
            ++total;
    }
    return total;
}

void informaIdasEVoltas(benchmark::State& state, int idas, qlonglong pedidos)
{
    state.counters["idas_e_voltas"] = idas;
    if (pedidos > 0)
        state.counters["idas_e_voltas/1000 pedidos"] = 1000.0 * idas / double(pedidos);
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
