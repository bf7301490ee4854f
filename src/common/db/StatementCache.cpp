#include "common/db/StatementCache.h"

#include <atomic>

namespace rot
{

StatementCache::StatementCache(qsizetype capacity)
    : capacity_(capacity < 1 ? 1 : capacity)
{
}

QByteArray StatementCache::find(const QByteArray& text)
{
    const auto it = index_.constFind(text);
    if (it == index_.constEnd())
        return {};
    order_.splice(order_.begin(), order_, it.value());
    return it.value()->second;
}

QByteArray StatementCache::insert(const QByteArray& text, const QByteArray& name)
{
    QByteArray evicted = erase(text);
    if (evicted.isEmpty() && index_.size() >= capacity_) {
        evicted = order_.back().second;
        index_.remove(order_.back().first);
        order_.pop_back();
    }
    order_.emplace_front(text, name);
    index_.insert(text, order_.begin());
    return evicted;
}

QByteArray StatementCache::erase(const QByteArray& text)
{
    const auto it = index_.find(text);
    if (it == index_.end())
        return {};
    QByteArray name = it.value()->second;
    order_.erase(it.value());
    index_.erase(it);
    return name;
}

QList<QByteArray> StatementCache::takeAll()
{
    QList<QByteArray> names;
    for (const Entry& e : order_)
        names.append(e.second);
    order_.clear();
    index_.clear();
    return names;
}

QByteArray StatementCache::newName()
{
    static std::atomic<unsigned long long> next { 0 };
    return "rot_stmt_" + QByteArray::number(++next);
}

} // namespace rot
