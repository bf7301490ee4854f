#include "common/db/Result.h"

#include "common/db/JuncaoResultados.h"

#include "common/Decimal.h"
#include "common/Error.h"

#include <libpq-fe.h>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace rot
{

namespace
{
// Type oids of the built-in types (pg_type.h).
enum : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

QDateTime parseTimestamp(const QString& text)
{
    // "2026-12-15 10:20:30[.123456][+00]"
    QString t = text;
    const qsizetype zone = t.indexOf(u'+', 10) >= 0 ? t.indexOf(u'+', 10) : t.indexOf(u'-', 19);
    if (zone > 0)
        t.truncate(zone);
    QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const qsizetype dot = t.indexOf(u'.');
    if (dot > 0)
        dt = dt.addMSecs(qRound(QStringView(t).mid(dot).toDouble() * 1000));
    return dt;
}
} // namespace

void Result::Free::operator()(pg_result* r) const
{
    PQclear(r);
}

Result::Result(pg_result* res)
    : res_(res, Free {})
{
}

int Result::rowCount() const
{
    if (juncao_)
        return juncao_->rowCount();
    return res_ ? PQntuples(res_.get()) : 0;
}

int Result::columnCount() const
{
    if (juncao_)
        return int(juncao_->colunas.size());
    return res_ ? PQnfields(res_.get()) : 0;
}

qlonglong Result::affectedRows() const
{
    return res_ ? QByteArray(PQcmdTuples(res_.get())).toLongLong() : 0;
}

QString Result::columnName(int column) const
{
    if (juncao_)
        return juncao_->colunas.at(size_t(column)).nome;
    return QString::fromUtf8(PQfname(res_.get(), column));
}

QStringList Result::columnNames() const
{
    QStringList names;
    for (int c = 0; c < columnCount(); ++c)
        names << columnName(c);
    return names;
}

int Result::columnIndex(const QString& name) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int Result::colunaObrigatoria(const QString& name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado").arg(name));
    return c;
}

std::vector<int> Result::colunasObrigatorias(const QStringList& names) const
{
    std::vector<int> colunas;
    for (const QString& name : names)
        colunas.push_back(colunaObrigatoria(name));
    return colunas;
}

bool Result::isNull(int row, int column) const
{
    if (juncao_)
        return !juncao_->origem(row, column);
    return PQgetisnull(res_.get(), row, column);
}

const char* Result::texto(int row, int column, int* length) const
{
    if (juncao_ || !res_)
        throw Error(QStringLiteral("Chaves lidas de um resultado composto"));
    if (PQgetisnull(res_.get(), row, column))
        return nullptr;
    *length = PQgetlength(res_.get(), row, column);
    return PQgetvalue(res_.get(), row, column);
}

QVariant Result::value(int row, int column) const
{
    if ((!res_ && !juncao_) || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        throw Error(QStringLiteral("Linha %1, coluna %2 fora do resultado").arg(row).arg(column));
    if (juncao_) {
        const auto o = juncao_->origem(row, column);
        if (!o)
            return {};
        return o->fonte == 0 ? juncao_->fontes[0].value(o->linha, o->coluna)
                             : juncao_->valorLigacao(o->fonte, o->linha, o->coluna);
    }
    if (PQgetisnull(res_.get(), row, column))
        return {};
    const char* raw = PQgetvalue(res_.get(), row, column);
    const int len = PQgetlength(res_.get(), row, column);
    switch (PQftype(res_.get(), column)) {
    case BoolOid:
        return QVariant(raw[0] == 't');
    case Int2Oid:
    case Int4Oid:
        return QVariant(QByteArray::fromRawData(raw, len).toInt());
    case Int8Oid:
    case OidOid:
        return QVariant(QByteArray::fromRawData(raw, len).toLongLong());
    case Float4Oid:
    case Float8Oid:
        return QVariant(QByteArray::fromRawData(raw, len).toDouble());
    case NumericOid: {
        // Whole numbers that fit (keys, counts) stay qlonglong; anything else keeps
        // every digit as a Decimal. NaN and infinities are refused, not guessed at.
        const QByteArray text = QByteArray::fromRawData(raw, len);
        bool inteiro = false;
        const qlonglong n = text.contains('.') ? 0 : text.toLongLong(&inteiro);
        if (inteiro)
            return QVariant(n);
        const std::optional<Decimal> d = Decimal::parse(text);
        if (!d)
            throw Error(QStringLiteral("Valor numérico não suportado no campo %1: %2")
                            .arg(columnName(column), QString::fromLatin1(text)));
        return QVariant::fromValue(*d);
    }
    case DateOid:
        return QVariant(QDate::fromString(QString::fromLatin1(raw, len), Qt::ISODate));
    case TimeOid:
        return QVariant(QTime::fromString(QString::fromLatin1(raw, len).left(12), Qt::ISODateWithMs));
    case TimestampOid:
    case TimestampTzOid:
        return QVariant(parseTimestamp(QString::fromLatin1(raw, len)));
    case ByteaOid: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw), &size);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default:
        return QVariant(QString::fromUtf8(raw, len));
    }
}

QVariant Result::value(int row, const QString& column) const
{
    return value(row, colunaObrigatoria(column));
}

} // namespace rot
