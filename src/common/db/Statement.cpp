#include "common/db/Statement.h"

#include "common/db/Database.h"
#include "common/Error.h"

#include <cctype>

namespace rot
{

BoundStatement::BoundStatement(const QString& sql, const Params& params)
    : context_(sql.simplified().left(200))
{
    const ParsedStatement stmt = parseNamedParameters(sql);
    const size_t count = stmt.names.size();
    storage_.resize(count);
    null_.assign(count, 0);
    lengths_.assign(count, 0);
    formats_.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        bool found = false;
        const QVariant v = params.value(stmt.names[i], &found);
        if (!found)
            throw Error(QStringLiteral("Parâmetro :%1 sem valor").arg(stmt.names[i]), context_);
        if (v.isNull()) {
            null_[i] = 1;
            continue;
        }
        if (v.typeId() == QMetaType::QByteArray) {
            storage_[i] = v.toByteArray();
            formats_[i] = 1;
        } else {
            storage_[i] = parameterText(v);
        }
        lengths_[i] = int(storage_[i].size());
    }
    text_ = stmt.sql.toUtf8();
}

std::vector<const char*> BoundStatement::values() const
{
    std::vector<const char*> out(storage_.size(), nullptr);
    for (size_t i = 0; i < storage_.size(); ++i)
        if (!null_[i])
            out[i] = storage_[i].constData();
    return out;
}

bool BoundStatement::preparable() const
{
    return count() > 0 && isPlannableStatement(text_);
}

bool isPlannableStatement(const QByteArray& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '(') {
            ++i;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const qsizetype end = text.indexOf("*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < n && std::isalpha(static_cast<unsigned char>(text[end])))
        ++end;
    const QByteArray word = text.mid(i, end - i).toUpper();
    static const char* const kinds[]
        = { "SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "VALUES", "MERGE", "TABLE" };
    for (const char* kind : kinds)
        if (word == kind)
            return true;
    return false;
}

} // namespace rot
