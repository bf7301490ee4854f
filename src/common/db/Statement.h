#pragma once
// A statement ready to send: its `$n` text and its values in libpq's form. Shared by
// Database::exec and Batch, so both bind exactly alike.
#include "common/db/Params.h"

#include <QByteArray>
#include <vector>

namespace rot
{

class BoundStatement
{
public:
    // Throws rot::Error when a placeholder has no value.
    BoundStatement(const QString& sql, const Params& params);

    const QByteArray& text() const { return text_; }
    // The statement as written, shortened, for error contexts.
    const QString& context() const { return context_; }
    int count() const { return int(storage_.size()); }
    // Pointers into this object's values; valid while it lives unchanged.
    std::vector<const char*> values() const;
    const int* lengths() const { return lengths_.data(); }
    const int* formats() const { return formats_.data(); }
    // Worth preparing once per connection: has parameters and is a query or a data
    // change (never transaction control, settings or DDL).
    bool preparable() const;

private:
    QByteArray text_;
    QString context_;
    std::vector<QByteArray> storage_;
    std::vector<char> null_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
};

// True when the statement's first word (after blanks, comments and opening
// parentheses) is SELECT, INSERT, UPDATE, DELETE, WITH, VALUES, MERGE or TABLE.
bool isPlannableStatement(const QByteArray& text);

} // namespace rot
