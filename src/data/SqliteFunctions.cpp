/*
 * Bridges Qt's SQLite connection to the SQLite C API. It takes the raw handle out of the driver,
 * runs bare commands on it, registers the date helpers monthkey, daykey, days_between and
 * months_between, and binds QVariant values to prepared statements. The helpers share parseDate,
 * which turns stored date text into year, month and day, and they yield SQL null when any argument
 * cannot be parsed. Binding first classifies a value with kindOf, which relies on bindsAsNull, and
 * then picks the SQLite bind call for that kind.
 */
#include "data/SqliteFunctions.h"

#include <QDateTime>

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <cstdio>

namespace {
struct Ymd {
    int y = 0, m = 0, d = 0;
};

int digits(const char* text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        // Returns -1 on the first non-digit, which parseDate's range check then rejects.
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Dates are stored as "yyyy-mm-dd" (date-times with the time after it); that form is read
// directly, anything else through the slower general reader.
bool parseDate(sqlite3_value* value, Ymd* out)
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return false;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!text)
        return false;
    int y = 0, m = 0, d = 0;
    const int length = sqlite3_value_bytes(value);
    // Fast path for "yyyy-mm-dd" with anything after it, e.g. "2024-03-15 08:00:00"; other forms
    // such as "2024-3-5" go to sscanf.
    if (length >= 10 && text[4] == '-' && text[7] == '-') {
        y = digits(text, 4);
        m = digits(text + 5, 2);
        d = digits(text + 8, 2);
    } else if (std::sscanf(text, "%d-%d-%d", &y, &m, &d) != 3) {
        return false;
    }
    // Rejects a negative year (including a -1 from digits), a month outside 1..12 and a day
    // outside 1..31.
    if (y < 0 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    *out = {y, m, d};
    return true;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar.
long long dayNumber(const Ymd& date)
{
    // Shifts the year to start in March so leap days fall at its end; e.g. 1970-01-01 gives y
    // 1969, era 4, yoe 369, mp 10, doy 306, doe 135080, and 4*146097 + 135080 - 719468 = 0.
    const int y = date.y - (date.m <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (date.m + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + date.d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<long long>(era) * 146097 + doe - 719468;
}

void monthKey(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Ymd date;
    if (!parseDate(argv[0], &date))
        return sqlite3_result_null(ctx);
    // E.g. 2024-03-15 gives 202403.
    sqlite3_result_int(ctx, date.y * 100 + date.m);
}

void dayKey(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Ymd date;
    if (!parseDate(argv[0], &date))
        return sqlite3_result_null(ctx);
    char buffer[16];
    // Formats e.g. 20240315; SQLITE_TRANSIENT makes SQLite copy the stack buffer before it goes
    // out of scope.
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", date.y, date.m, date.d);
    sqlite3_result_text(ctx, buffer, -1, SQLITE_TRANSIENT);
}

void daysBetween(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Ymd a, b;
    if (!parseDate(argv[0], &a) || !parseDate(argv[1], &b))
        return sqlite3_result_null(ctx);
    // Positive when b is later; 2024-02-28 to 2024-03-01 gives 2 because 2024 has a 29 February.
    sqlite3_result_int64(ctx, dayNumber(b) - dayNumber(a));
}

void monthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Ymd a, b;
    if (!parseDate(argv[0], &a) || !parseDate(argv[1], &b))
        return sqlite3_result_null(ctx);
    // Counts month boundaries only, ignoring days: 2024-01-31 to 2024-02-01 gives 1, as the
    // PostgreSQL helper does.
    sqlite3_result_int(ctx, (b.y - a.y) * 12 + b.m - a.m);
}
} // namespace

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    // Qt's SQLite driver exposes its handle as a QVariant holding a sqlite3*; the type-name check
    // returns null for any other driver instead of misreading its handle.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

QString runSqliteCommand(const QSqlDatabase& db, const char* sql)
{
    sqlite3* sqlite = sqliteHandle(db);
    if (!sqlite)
        return QStringLiteral("no SQLite connection");
    // No callback and no error buffer: success gives an empty string, failure the connection's
    // last error text.
    if (sqlite3_exec(sqlite, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return {};
    return QString::fromUtf8(sqlite3_errmsg(sqlite));
}

bool registerSqliteFunctions(const QSqlDatabase& db)
{
    auto* sqlite = sqliteHandle(db);
    return sqlite && registerSqliteFunctions(sqlite);
}

bool registerSqliteFunctions(sqlite3* sqlite)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The && chain stops at the first failed registration and reports false; SQLITE_DETERMINISTIC
    // tells SQLite that equal arguments give equal results, and the argument counts 1 and 2 must
    // match how statements call the functions.
    return sqlite3_create_function_v2(sqlite, "monthkey", 1, flags, nullptr, monthKey, nullptr, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function_v2(sqlite, "daykey", 1, flags, nullptr, dayKey, nullptr, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function_v2(sqlite, "days_between", 2, flags, nullptr, daysBetween, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(sqlite, "months_between", 2, flags, nullptr, monthsBetween, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

// Binds one parameter as SQLite's Qt driver would (after storable()).
bool bindsAsNull(const QVariant& value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        // A null string or byte array binds as NULL, while an empty but non-null one binds as an
        // empty value.
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    default:
        return false;
    }
}

ValueKind kindOf(const QVariant& value)
{
    // Tested first, so a null or invalid value of any type maps to None before its type is looked
    // at.
    if (bindsAsNull(value))
        return ValueKind::None;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return ValueKind::Flag;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return ValueKind::Whole;
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueKind::Real;
    case QMetaType::QByteArray:
        return ValueKind::Bytes;
    case QMetaType::QDate:
        return ValueKind::Day;
    case QMetaType::QDateTime:
        return ValueKind::Moment;
    default:
        return ValueKind::Text;
    }
}

int bindSqliteValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    // Flag, Day, Moment and Text all reach the default branch and are bound as the UTF-8 text of
    // the variant's toString.
    switch (kindOf(value)) {
    case ValueKind::None:
        return sqlite3_bind_null(statement, index);
    case ValueKind::Whole:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case ValueKind::Real:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case ValueKind::Bytes: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local array is freed when the
        // branch returns.
        return sqlite3_bind_blob64(statement, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

