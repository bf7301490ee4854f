#include "common/http/TrocasSimultaneas.h"

#include "common/Error.h"
#include "common/http/RedeQt.h"

#include <deque>
#include <map>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <vector>

namespace rot::http
{

namespace
{

// The network stack opens at most six connections to one host per manager.
constexpr int kConexoesPorGerente = 6;

} // namespace

struct TrocasSimultaneas::Estado {
    struct Ativa {
        int id;
        HttpRequest requisicao;
        QNetworkReply* reply = nullptr;
        int gerente = 0;
        QStringList errosTls;
        QElapsedTimer relogio;
    };

    int maximo = 1;
    int proximoId = 0;
    std::vector<std::unique_ptr<QNetworkAccessManager>> gerentes;
    std::vector<int> emUsoPorGerente;
    std::deque<std::pair<int, HttpRequest>> fila;
    std::map<int, std::unique_ptr<Ativa>> ativas;
    std::deque<FimTroca> terminadas;
    QEventLoop* laco = nullptr;

    void inicia()
    {
        while (int(ativas.size()) < maximo && !fila.empty()) {
            // Named copies, not a structured binding: the reply's slot captures the id.
            auto proxima = std::move(fila.front());
            fila.pop_front();
            const int id = proxima.first;
            auto& requisicao = proxima.second;
            try {
                exigeEnderecoValido(requisicao);
            } catch (const Error& e) {
                termina({ id, std::nullopt, e.message() });
                continue;
            }
            int gerente = 0;
            for (int g = 1; g < int(gerentes.size()); ++g)
                if (emUsoPorGerente[g] < emUsoPorGerente[gerente])
                    gerente = g;

            auto ativa = std::make_unique<Ativa>();
            Ativa* a = ativa.get();
            a->id = id;
            a->requisicao = std::move(requisicao);
            a->gerente = gerente;
            a->relogio.start();
            a->reply = gerentes[gerente]->sendCustomRequest(
                montaRequisicao(a->requisicao), a->requisicao.method, a->requisicao.body);
            ++emUsoPorGerente[gerente];
            ativas.emplace(id, std::move(ativa));
            // Collected for the error text only; the errors are never ignored.
            QObject::connect(
                a->reply, &QNetworkReply::sslErrors, a->reply, [a](const QList<QSslError>& erros) {
                    for (const QSslError& e : erros)
                        a->errosTls << e.errorString();
                });
            QObject::connect(a->reply, &QNetworkReply::finished, a->reply, [this, id] { concluida(id); });
        }
    }

    void concluida(int id)
    {
        const auto it = ativas.find(id);
        if (it == ativas.end())
            return;
        std::unique_ptr<Ativa> a = std::move(it->second);
        ativas.erase(it);
        --emUsoPorGerente[a->gerente];
        FimTroca fim { id, std::nullopt, {} };
        try {
            fim.resposta = concluiResposta(*a->reply, a->requisicao, a->errosTls);
            fim.resposta->elapsedMs = a->relogio.elapsed();
        } catch (const Error& e) {
            fim.falha = e.message();
        }
        a->reply->disconnect();
        a->reply->deleteLater();
        termina(std::move(fim));
        inicia();
    }

    void termina(FimTroca fim)
    {
        terminadas.push_back(std::move(fim));
        if (laco)
            laco->quit();
    }

    void cancela()
    {
        fila.clear();
        for (auto& [id, a] : ativas) {
            a->reply->disconnect();
            a->reply->abort();
            a->reply->deleteLater();
        }
        ativas.clear();
        std::fill(emUsoPorGerente.begin(), emUsoPorGerente.end(), 0);
        terminadas.clear();
    }
};

TrocasSimultaneas::TrocasSimultaneas(int maximo)
    : d_(std::make_unique<Estado>())
{
    d_->maximo = std::max(1, maximo);
    const int gerentes = (d_->maximo + kConexoesPorGerente - 1) / kConexoesPorGerente;
    for (int g = 0; g < gerentes; ++g)
        d_->gerentes.push_back(std::make_unique<QNetworkAccessManager>());
    d_->emUsoPorGerente.assign(gerentes, 0);
}

TrocasSimultaneas::~TrocasSimultaneas()
{
    d_->cancela();
}

int TrocasSimultaneas::pede(const HttpRequest& requisicao)
{
    const int id = d_->proximoId++;
    d_->fila.emplace_back(id, requisicao);
    d_->inicia();
    return id;
}

std::optional<FimTroca> TrocasSimultaneas::proxima(QDeadlineTimer prazo)
{
    if (d_->terminadas.empty() && !d_->ativas.empty() && !prazo.hasExpired()) {
        QEventLoop laco;
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
        if (!prazo.isForever())
            limite.start(std::max<qint64>(0, prazo.remainingTime()));
        d_->laco = &laco;
        laco.exec(QEventLoop::ExcludeUserInputEvents);
        d_->laco = nullptr;
    }
    if (d_->terminadas.empty())
        return std::nullopt;
    FimTroca fim = std::move(d_->terminadas.front());
    d_->terminadas.pop_front();
    return fim;
}

int TrocasSimultaneas::pendentes() const
{
    return int(d_->fila.size() + d_->ativas.size() + d_->terminadas.size());
}

void TrocasSimultaneas::cancelaTodas()
{
    d_->cancela();
}

} // namespace rot::http
