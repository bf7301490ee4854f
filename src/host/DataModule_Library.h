#pragma once
// The library's shared data module: the one database connection (`Database1`),
// the connection parameters the host handed over, the language dispatcher and the
// grid localizer.
#include "common/db/Database.h"
#include "host/LocalizadorGrade.h"

#include <memory>
#include <QObject>
#include <QString>

namespace rot
{

// The three languages of the ERP; the integration windows only speak Portuguese.
struct LangDispatcher {
    static constexpr const char* nomes[] = { "Portuguese", "Spanish", "English" };
    int ativo = 1;
    void setAtivo(int idioma) { ativo = (idioma >= 1 && idioma <= 3) ? idioma : 1; }
    QString nomeAtivo() const { return QString::fromLatin1(nomes[ativo - 1]); }
};

class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    // Loads the grid localization file beside the host's executable, when present.
    void DataModuleCreate();

    // The connection every query runs on. Before the host hands its handle over,
    // the first use connects by itself (settings and libpq environment) and sets
    // the session up.
    Database& Database1();
    bool temConexao() const { return db_ != nullptr; }
    bool conexaoAdotada() const { return db_ && !db_->ownsConnection(); }

    // The host's connection (again): the first time it becomes Database1; later
    // ones go under the same Database1, so open windows keep working on it.
    void adotaHandle(pg_conn* handle);
    // Every open list on the connection drops its rows.
    void fechaDatasets();

    const QString& parametros() const { return parametros_; }
    // Not while the library holds a connection it opened itself with the old list.
    void setParametros(const QString& parametros);

    LangDispatcher siLangDispatcher_Main;
    LocalizadorGrade cxLocalizer;

signals:
    void datasetsFechados();

private:
    std::unique_ptr<Database> db_; // once created, lives as long as the module
    QString parametros_;
};

// The library-wide instance (null before load and after LibExit).
extern TDataModule_Library* DataModule_Library;

} // namespace rot
