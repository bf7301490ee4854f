#include "host/DataModule_Library.h"

#include "common/Configuracao.h"
#include "common/Error.h"
#include "common/Sessao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace rot
{

TDataModule_Library* DataModule_Library = nullptr;

namespace
{
// Defaults used only when the library connects by itself; the host's list replaces them.
QString parametrosPadrao()
{
    return QStringLiteral("SERVER NAME=%1\nUSER NAME=%2\nDEFAULT COMPANY=%3")
        .arg(configuracao(QStringLiteral("server_name")), configuracao(QStringLiteral("user_name")),
            configuracao(QStringLiteral("default_company"), QStringLiteral("1")));
}
} // namespace

TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner)
    , parametros_(parametrosPadrao())
{
    setObjectName(QStringLiteral("DataModule_Library"));
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // A connection of our own closes with this object: its key lists go first.
    if (db_ && db_->ownsConnection())
        limpaListasDaSessao(*db_);
}

void TDataModule_Library::DataModuleCreate()
{
    if (!QCoreApplication::instance())
        return;
    const QString arquivo
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (QFileInfo::exists(arquivo))
        cxLocalizer.carrega(arquivo, 1);
}

Database& TDataModule_Library::Database1()
{
    if (!db_) {
        db_ = Database::open(configuracao(QStringLiteral("dsn")));
        try {
            Database1AfterConnect(*db_, parametros_, papelAplicacao());
        } catch (...) {
            db_.reset();
            throw;
        }
    }
    return *db_;
}

void TDataModule_Library::adotaHandle(pg_conn* handle)
{
    // Open windows hold the Database by reference: once it exists, only the
    // connection under it changes.
    if (db_) {
        if (db_->ownsConnection() && db_->handle() != handle)
            limpaListasDaSessao(*db_); // closed by the replacement
        db_->replaceConnection(handle, false);
    } else
        db_ = Database::adopt(handle);
}

void TDataModule_Library::fechaDatasets()
{
    emit datasetsFechados();
}

void TDataModule_Library::setParametros(const QString& parametros)
{
    // A connection the library opened itself was set up with the list it had then.
    if (db_ && db_->ownsConnection())
        throw Error(QStringLiteral("A lista de parâmetros só pode ser trocada sem conexão própria"));
    parametros_ = parametros;
}

} // namespace rot
