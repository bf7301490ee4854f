#pragma once
// The mechanics every remessa writer shares: the folder, the date-stamped name that
// never replaces an existing file, the text in the planners' code page with CR LF, and
// a file that appears whole or not at all.
#include "common/db/Database.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace rot
{

// Creates the folder and any missing parent. Throws rot::Error with the system's text.
void criaPastaRemessa(const QString& pasta);

// `base`-dd-mm-yyyy.txt in the folder, with the server's date; when that file exists,
// `base`-dd-mm-yyyy_1.txt, _2 and so on: the first name not taken (the date is read
// again for each try).
QString proximoNomeRemessa(Database& db, const QString& pasta, const QString& base);

// The lines of one file, held until the file is published.
class TextoRemessa
{
public:
    // Appends the line in Windows-1252 followed by CR LF.
    void linha(const QString& texto);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Publishes under `caminho`, or under the next free name of the same base when another
// file took it meanwhile; returns the name used.
QString publicaRemessa(
    Database& db, const QString& pasta, const QString& base, const QString& caminho, const QByteArray& bytes);

// The files of one run, held until every writer of the run has succeeded and then
// published together: the planner never sees half a run. A preview holds them only.
class LoteRemessa
{
public:
    struct Arquivo {
        QString pasta;
        QString base;
        QString caminho; // the name it will have; after publica(), the name it has
        QByteArray bytes;
    };
    void adiciona(Arquivo arquivo) { arquivos_.append(std::move(arquivo)); }
    // Publishes every file in the order added (creating the folder), each under the next
    // free name of its base when its name was taken meanwhile. When one fails, the files
    // published before it are removed again and the error reaches the caller.
    void publica(Database& db);
    const QList<Arquivo>& arquivos() const { return arquivos_; }
    // The name a file of that path has now (itself when not in the run).
    QString nomeFinal(const QString& caminho) const;

private:
    QList<Arquivo> arquivos_;
    QList<std::pair<QString, QString>> renomeados_;
};

// Where a writer's file goes: into the folder at once, or into a run's batch.
class DestinoRemessa
{
public:
    // At once (the initial loads, a writer on its own).
    DestinoRemessa(const QString& pasta) // NOLINT(google-explicit-constructor): a folder is a destination
        : pasta_(pasta)
    {
    }
    DestinoRemessa(const QString& pasta, LoteRemessa& lote)
        : pasta_(pasta)
        , lote_(&lote)
    {
    }
    const QString& pasta() const { return pasta_; }
    // The next free name of the base (creating the folder first when publishing at once).
    QString proximoNome(Database& db, const QString& base) const;
    // Publishes the bytes (or adds them to the run); returns the file's name.
    QString publica(Database& db, const QString& base, const QString& caminho, const QByteArray& bytes) const;
    // Removes a file published at once (a file of a run is only dropped with the run).
    void desfaz(const QString& caminho) const;

private:
    QString pasta_;
    LoteRemessa* lote_ = nullptr;
};

} // namespace rot
