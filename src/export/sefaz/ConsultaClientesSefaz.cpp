#include "export/sefaz/ConsultaClientesSefaz.h"

#include "common/db/Database.h"
#include "common/Error.h"
#include "common/ModeloGrade.h"
#include "export/sefaz/GravacaoSefaz.h"
#include "export/sefaz/TF_SEFAZ.h"

#include "common/http/TrocasSimultaneas.h"

#include <map>
#include <optional>
#include <QDeadlineTimer>
#include <QSet>
#include <vector>

namespace rot::sefaz
{

namespace
{

// What each code of the registration query means for the order.
struct Desfecho {
    const char* situacao;
    const char* cor;
    const char* situacaoSintegra;
    bool bloqueia;
    bool semConexao; // the occurrence says the consultation could not be made
};

Desfecho desfecho(int codigo)
{
    switch (codigo) {
    case Habilitado:
        return { "HABILITADO", "Green", "H", false, false };
    case NaoHabilitado:
        return { "BLOQUEADO", "Red", "B", true, false };
    case UfSemWebservice:
        return { "UF sem Webservice", "Green", "H", false, false };
    case Isento:
        return { "ISENTO", "Green", "H", false, false };
    default: // NaoConsultado and any code nobody expects
        return { kNaoConsultado, "clBlack", "N", false, true };
    }
}

bool pedeConsulta(const LinhasGrade& linhas, int linha)
{
    return linhas.valor(linha, QStringLiteral("CONSULTA_SEFAZ")).toInt() > 0
        && linhas.valor(linha, QStringLiteral("SELECIONADO")).toInt() == 1;
}

// Why the customer could not be checked: the registry's status (code and reason) when it
// gave one that is no answer, otherwise the failure's text.
QString motivoSemConsulta(const TXMLCadastro& cadastro)
{
    if (cadastro.SituacaoRetorno.isEmpty())
        return cadastro.MotivoRetorno;
    return QStringLiteral("%1 - %2").arg(cadastro.SituacaoRetorno, cadastro.MotivoRetorno);
}

QString textoCliente(const LinhasGrade& linhas, int linha)
{
    return QString::asprintf("%8lld", linhas.valor(linha, QStringLiteral("CODIGO_CLIENTE")).toLongLong())
        + QLatin1Char('-') + linhas.valor(linha, QStringLiteral("REPRESENTANTE")).toString();
}

} // namespace

PedidosSefaz pedidosDoModelo(ModeloGrade& modelo)
{
    return { LinhasGrade(modelo.totalLinhas(),
                 [&modelo](int linha, const QString& campo) { return modelo.valor(linha, campo); }),
        [&modelo](int linha) { modelo.defineMarca(linha, false); } };
}

bool ExistePedidoParaConsulta(const LinhasGrade& linhas)
{
    for (int i = 0; i < linhas.quantidade; ++i)
        if (pedeConsulta(linhas, i))
            return true;
    return false;
}

namespace
{

// One order to check, as planned before any query is made.
struct Tarefa {
    int linha;
    bool empresa; // a company: its registration is asked for
    QString cnpj; // digits: the customer's key in the cache and among the tasks
    QString documento; // CGC as the customer stores it: what the service is asked for
    QString uf;
    std::optional<RespostaEDoc> resposta; // known: from the cache, the service or a failure
    bool esperaAnterior = false; // an earlier order of the same customer is being asked
};

// The queries of a check, many at once: every customer without an answer in the cache is
// asked for, up to TF_SEFAZ::simultaneas at a time, in the list's order. A customer with
// several orders is asked once; its later orders take that answer as they would take it
// from the cache, or, when it was not kept there (a failure, a status that is no answer,
// a reply too long), ask again in their turn, as a check of one order at a time does.
class ConsultasEmCurso
{
public:
    ConsultasEmCurso(TF_SEFAZ& sefaz, std::vector<Tarefa>& tarefas)
        : sefaz_(sefaz)
        , tarefas_(tarefas)
        , trocas_(sefaz.simultaneas)
    {
        if (sefaz.tempoTotalMs > 0)
            prazo_.setRemainingTime(sefaz.tempoTotalMs);
    }

    void prepara()
    {
        std::vector<Tarefa*> empresas;
        for (Tarefa& t : tarefas_)
            if (t.empresa)
                empresas.push_back(&t);
        if (empresas.empty())
            return;
        QHash<QString, QString> emCache;
        try {
            if (!sefaz_.temParametros())
                return resolveTodas(QStringLiteral("Parametros NFE não configurado para a empresa"));
            QList<std::pair<QString, QString>> clientes;
            for (const Tarefa* t : empresas)
                clientes.append({ t->cnpj, t->uf });
            emCache = sefaz_.respostasEmCache(clientes);
        } catch (const Error& e) {
            return resolveTodas(e.message());
        }
        QSet<QString> pedidos;
        for (Tarefa* t : empresas) {
            const QString chave = TF_SEFAZ::chaveCache(t->cnpj, t->uf);
            if (const auto it = emCache.constFind(chave); it != emCache.constEnd())
                t->resposta = RespostaEDoc { *it, {}, false };
            else if (pedidos.contains(chave))
                t->esperaAnterior = true;
            else {
                pedidos.insert(chave);
                pede(*t);
            }
        }
    }

    // Waits until the order's answer is known (or the time allowed is over).
    const RespostaEDoc& respostaDe(Tarefa& t)
    {
        while (!t.resposta) {
            std::optional<http::FimTroca> fim = trocas_.proxima(prazo_);
            if (!fim) {
                esgotado();
                break;
            }
            Tarefa& respondida = *emVoo_.at(fim->id);
            emVoo_.erase(fim->id);
            respondida.resposta = TF_SEFAZ::respostaDaTroca(*fim);
            proximaDoCliente(respondida);
        }
        return *t.resposta;
    }

private:
    void pede(Tarefa& t)
    {
        try {
            emVoo_[trocas_.pede(sefaz_.requisicaoCadastro(t.documento, t.uf))] = &t;
        } catch (const Error& e) {
            t.resposta = RespostaEDoc { std::nullopt, e.message(), false };
            proximaDoCliente(t);
        }
    }

    // The customer's next order waiting on this answer: it takes the answer as the cache
    // would give it, or asks again.
    void proximaDoCliente(const Tarefa& respondida)
    {
        const bool guardada
            = respondida.resposta->texto && TF_SEFAZ::respostaGuardavel(*respondida.resposta->texto);
        for (Tarefa& t : tarefas_) {
            if (!t.esperaAnterior || t.cnpj != respondida.cnpj || t.uf != respondida.uf || &t <= &respondida)
                continue;
            if (!guardada) {
                t.esperaAnterior = false;
                pede(t);
                return;
            }
            t.esperaAnterior = false;
            t.resposta = RespostaEDoc { respondida.resposta->texto, {}, false };
        }
    }

    void esgotado()
    {
        trocas_.cancelaTodas();
        emVoo_.clear();
        resolveTodas(
            QStringLiteral("Tempo total da consulta à Sefaz esgotado (%1 s): cliente não consultado.")
                .arg(sefaz_.tempoTotalMs / 1000));
    }

    void resolveTodas(const QString& falha)
    {
        for (Tarefa& t : tarefas_)
            if (t.empresa && !t.resposta) {
                t.esperaAnterior = false;
                t.resposta = RespostaEDoc { std::nullopt, falha, false };
            }
    }

    TF_SEFAZ& sefaz_;
    std::vector<Tarefa>& tarefas_;
    http::TrocasSimultaneas trocas_;
    QDeadlineTimer prazo_ { QDeadlineTimer::Forever };
    std::map<int, Tarefa*> emVoo_;
};

} // namespace

QList<ResultadoSefaz> consultarDadosSefaz(
    Database& db, TF_SEFAZ& sefaz, const PedidosSefaz& pedidos, const AcompanhamentoSefaz& acompanhamento)
{
    QList<ResultadoSefaz> resultados;
    const LinhasGrade& linhas = pedidos.linhas;
    if (linhas.quantidade == 0)
        return resultados;
    if (acompanhamento.inicia)
        acompanhamento.inicia(linhas.quantidade);

    const auto anota = [&](ResultadoSefaz r) {
        if (acompanhamento.resultado)
            acompanhamento.resultado(r);
        resultados.append(std::move(r));
    };

    // Every query goes out first; the answers are then taken in the list's order.
    std::vector<Tarefa> tarefas;
    for (int linha = 0; linha < linhas.quantidade; ++linha) {
        if (!pedeConsulta(linhas, linha))
            continue;
        // A person has no company registration to consult.
        const bool empresa
            = linhas.valor(linha, QStringLiteral("TIPO_PESSOA")).toString() == QLatin1String("J");
        const QString cgc = linhas.valor(linha, QStringLiteral("CGC")).toString();
        tarefas.push_back({ linha, empresa, cnpjDaConsulta(cgc), cgc,
            ufDaConsulta(linhas.valor(linha, QStringLiteral("UF")).toString()), std::nullopt });
    }
    ConsultasEmCurso consultas(sefaz, tarefas);
    consultas.prepara();

    auto tarefa = tarefas.begin();
    for (int linha = 0; linha < linhas.quantidade; ++linha) {
        if (acompanhamento.avanca)
            acompanhamento.avanca(linha + 1);
        if (tarefa == tarefas.end() || tarefa->linha != linha)
            continue;
        Tarefa& t = *tarefa++;

        const qlonglong pedido = linhas.valor(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
        if (acompanhamento.consultando)
            acompanhamento.consultando(QStringLiteral("Consultando o Pedido... %1").arg(pedido));
        const QString cliente = textoCliente(linhas, linha);

        bool bloqueado = false;
        try {
            const qlonglong codigoCliente
                = linhas.valor(linha, QStringLiteral("CODIGO_CLIENTE")).toLongLong();
            const QString cgc = linhas.valor(linha, QStringLiteral("CGC")).toString();
            const Desfecho d = t.empresa
                ? desfecho(sefaz.ConsultaCNPJ(
                    cgc, linhas.valor(linha, QStringLiteral("UF")).toString(), consultas.respostaDe(t)))
                : desfecho(Habilitado);
            // The order's records change together or not at all (and no transaction stays
            // open while the service is asked).
            Savepoint registros(db);
            if (t.empresa)
                GravaOcorrenciaCliente(db, codigoCliente, cgc,
                    QString::fromUtf8(d.semConexao ? kHistoricoSemConexao : kHistoricoConsulta),
                    sefaz.XMLCadastro.XML);
            if (d.bloqueia)
                GravaBloqueioCliente(db, codigoCliente);
            AtualizaSituacaoSintegra(db, pedido, QString::fromLatin1(d.situacaoSintegra));
            registros.release();

            bloqueado = d.bloqueia;
            anota({ pedido, cliente, QString::fromUtf8(d.situacao),
                bloqueado ? QStringLiteral("SIM") : QStringLiteral("NÃO"), QString::fromLatin1(d.cor),
                d.semConexao ? motivoSemConsulta(sefaz.XMLCadastro) : QString() });
        } catch (const Error& e) {
            anota({ pedido, cliente, QString::fromLatin1(kErroNaConsulta), QStringLiteral("NÃO"),
                QStringLiteral("Red"), e.message() });
            continue;
        }
        if (bloqueado && pedidos.desmarca)
            pedidos.desmarca(linha);
    }
    return resultados;
}

} // namespace rot::sefaz
