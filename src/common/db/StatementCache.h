#pragma once
// The statements prepared on one connection, by text, least recently used first out.
// Only bookkeeping: Database prepares and deallocates on the server.
#include <list>
#include <QByteArray>
#include <QHash>
#include <utility>

namespace rot
{

class StatementCache
{
public:
    explicit StatementCache(qsizetype capacity = 256);

    // The prepared name of a text, marked as just used; empty when not prepared.
    QByteArray find(const QByteArray& text);
    // Records a statement the server accepted. Returns the name it pushed out (to be
    // deallocated by the caller), empty when the cache had room.
    QByteArray insert(const QByteArray& text, const QByteArray& name);
    // Forgets a text; returns its name (empty when it was not there).
    QByteArray erase(const QByteArray& text);
    // Every name recorded, for deallocation; the cache ends empty.
    QList<QByteArray> takeAll();
    qsizetype size() const { return index_.size(); }

    // A name no other statement of this process uses, on any connection.
    static QByteArray newName();

private:
    using Entry = std::pair<QByteArray, QByteArray>; // text, name
    qsizetype capacity_;
    std::list<Entry> order_; // most recently used first
    QHash<QByteArray, std::list<Entry>::iterator> index_;
};

} // namespace rot
