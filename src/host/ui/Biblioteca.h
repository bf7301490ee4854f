#pragma once
// The library's life inside the host: the library-wide objects, the adoption of the
// host's connection and the opening of the integration window.
#include <functional>
#include <memory>
#include <QDateTime>
#include <QPointer>
#include <vector>

struct pg_conn;
class QDialog;
class QWidget;

namespace rot::ui
{

class TF_Erro;

class Biblioteca
{
public:
    static Biblioteca& instancia();

    // Creates the application object when the host has none (false, with the reason
    // on standard error, when there is no display to show windows on).
    bool garanteAplicacao();
    void DBSync(pg_conn* handle);
    void Ex_F_IntegracaoPedidosRoteirizacao(bool modal);
    // "Integração Monitoramento de Viagens" for a company's manifest, with its Envia,
    // Resolve and Cancela buttons: where the ERP starts a manifest's trip operations.
    void Ex_F_IntegracaoMonitoramentoViagens(qlonglong empresa, double romaneio, bool modal);
    void LibExit();

    bool carregada() const { return carregada_; }
    TF_Erro* F_Erro() const;
    QDialog* janelaIntegracao() const;

    // The local clock (tests move it); the window factory (tests may count it).
    std::function<QDateTime()> relogioLocal = [] { return QDateTime::currentDateTime(); };
    // How a modal window is shown (tests close it from a timer).
    std::function<void(QDialog*)> exibeModal;

private:
    Biblioteca() = default;
    void criaObjetos();

    bool carregada_ = false;
    std::vector<QPointer<QObject>> objetos_; // in creation order
    QPointer<QDialog> F_IntegracaoPedidosRoteirizacao;
};

} // namespace rot::ui
