/*
 * Reads a statement's rows one at a time. On SQLite it steps its own prepared sqlite3 statement;
 * on other engines it steps a QSqlQuery. open maps each result column's lowercased name to its
 * position, so callers look positions up once and then read each row by position. The typed
 * readers take SQLite's native value when its storage type already fits, and otherwise fall back
 * to value() and QVariant's conversion. next must return true before any value is read.
 */
#include "data/RowCursor.h"

#include "data/Database.h"
#include "data/Dataset.h"

#include <QSqlRecord>

#include <sqlite3.h>

RowCursor::~RowCursor() { sqlite3_finalize(m_sqlite); }

bool RowCursor::open(const SqlStatement& statement)
{
    // Reopening finalizes any previous SQLite statement and clears the column map and the failure
    // flag first.
    sqlite3_finalize(m_sqlite);
    m_sqlite = nullptr;
    m_columns.clear();
    m_failed = false;
    m_statement = statement;
    if (m_db.engine() == SqlEngine::SQLite) {
        m_sqlite = m_db.prepareOnSqlite(statement);
        if (!m_sqlite)
            return false;
        m_width = sqlite3_column_count(m_sqlite);
        for (int i = 0; i < m_width; ++i)
            m_columns.insert(QString::fromUtf8(sqlite3_column_name(m_sqlite, i)).toLower(), i);
        return true;
    }
    if (!m_db.run(m_query, statement))
        return false;
    const QSqlRecord record = m_query.record();
    m_width = record.count();
    for (int i = 0; i < m_width; ++i)
        m_columns.insert(record.fieldName(i).toLower(), i);
    return true;
}

int RowCursor::column(QLatin1String name) const { return column(QString(name)); }

int RowCursor::column(const QString& name) const
{
    const int position = m_columns.value(name, -1);
    // Only the first 80 characters of the statement go into the report.
    if (position < 0)
        Dataset::reportUnknownColumn(m_statement.text().left(80), name);
    return position;
}

bool RowCursor::next()
{
    // The isActive check keeps a failed open from stepping a query that never ran.
    if (!m_sqlite)
        return m_query.isActive() && m_query.next();
    const int step = sqlite3_step(m_sqlite);
    if (step == SQLITE_ROW)
        return true;
    // A statement read to its end holds nothing of the transaction it ran in.
    sqlite3_reset(m_sqlite);
    // Any result other than a row or the end is a read error: it sets failed and is logged with
    // SQLite's message.
    if (step != SQLITE_DONE) {
        m_failed = true;
        m_db.reportFailure(m_statement, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_sqlite))));
    }
    return false;
}

bool RowCursor::isNull(int column) const
{
    // A column outside the statement, including the -1 an unknown name gives, reads as null.
    if (outside(column))
        return true;
    return m_sqlite ? sqlite3_column_type(m_sqlite, column) == SQLITE_NULL : m_query.isNull(column);
}

QVariant RowCursor::value(int column) const
{
    if (outside(column))
        return {};
    if (!m_sqlite)
        return m_query.value(column);
    // SQLite values become the QVariant types Qt's driver would give: 64-bit integer, double,
    // text, byte array. NULL becomes an invalid QVariant.
    switch (sqlite3_column_type(m_sqlite, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_sqlite, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_sqlite, column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_sqlite, column)),
                                   sqlite3_column_bytes(m_sqlite, column)));
    default:
        return {};
    }
}

qint64 RowCursor::integer(int column) const
{
    // Integer storage is read directly. Anything else, such as text "42" or a float, goes through
    // QVariant::toLongLong.
    if (m_sqlite && !outside(column) && sqlite3_column_type(m_sqlite, column) == SQLITE_INTEGER)
        return sqlite3_column_int64(m_sqlite, column);
    return value(column).toLongLong();
}

double RowCursor::number(int column) const
{
    if (m_sqlite && !outside(column)) {
        switch (sqlite3_column_type(m_sqlite, column)) {
        case SQLITE_INTEGER:
            return static_cast<double>(sqlite3_column_int64(m_sqlite, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_sqlite, column);
        case SQLITE_NULL:
            return 0;
        default:
            break;
        }
    }
    const QVariant held = value(column);
    if (held.typeId() == QMetaType::Double)
        return *static_cast<const double*>(held.constData());
    return held.toDouble();
}

QString RowCursor::text(int column) const
{
    if (m_sqlite && !outside(column) && sqlite3_column_type(m_sqlite, column) == SQLITE_TEXT)
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_sqlite, column)),
                                 sqlite3_column_bytes(m_sqlite, column));
    return value(column).toString();
}

bool RowCursor::flag(int column) const
{
    if (m_sqlite && !outside(column) && sqlite3_column_type(m_sqlite, column) == SQLITE_INTEGER)
        return sqlite3_column_int64(m_sqlite, column) != 0;
    const QVariant held = value(column);
    // Besides QVariant::toBool, the exact text "1" also reads as true.
    return held.toBool() || held.toString() == QLatin1String("1");
}

namespace {
// A text that starts yyyy-MM-dd, read without making a string of it; false for any other shape.
bool readIsoDay(const char* text, int size, QDate& day)
{
    // Needs at least ten bytes with dashes at positions 4 and 7; anything after the tenth byte is
    // ignored. For example, "2012-03-05 10:00" gives year 2012, month 3, day 5.
    if (size < 10 || text[4] != '-' || text[7] != '-')
        return false;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part) {
        for (int i = starts[part]; i < starts[part] + lengths[part]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            parts[part] = parts[part] * 10 + (text[i] - '0');
        }
    }
    // Digits that make no real day, such as "2012-13-40", still return true and give an invalid
    // QDate, without the string fallback.
    day = QDate(parts[0], parts[1], parts[2]);
    return true;
}
} // namespace

QDate RowCursor::date(int column) const
{
    if (m_sqlite && !outside(column) && sqlite3_column_type(m_sqlite, column) == SQLITE_TEXT) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_sqlite, column));
        const int size = sqlite3_column_bytes(m_sqlite, column);
        if (QDate day; readIsoDay(text, size, day))
            return day;
        // Only text that fails the fast parse reaches this conversion through QString.
        return QDate::fromString(QString::fromUtf8(text, size).left(10), Qt::ISODate);
    }
    const QVariant held = value(column);
    if (held.typeId() == QMetaType::QDate)
        return held.toDate();
    return QDate::fromString(held.toString().left(10), Qt::ISODate);
}
