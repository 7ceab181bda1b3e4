/*
 * Writes many rows by one of two paths chosen in the constructor. On SQLite it uses a single
 * prepared insert with one placeholder per column, rebound and stepped once per row. Otherwise it
 * takes the libpq connection behind Qt's driver, collects rows as COPY text lines and sends them
 * all in one copy from finish(). Callers set values by column position and call write() per row;
 * each set() either binds on the statement or encodes text into the row's cells. m_failed sticks:
 * after a failed step, a short row count or a refused copy, every later write() and finish()
 * returns false.
 */
#include "data/BulkInsert.h"

#include "data/Database.h"
#include "data/SqliteFunctions.h"

#include <QSqlDriver>

#include <charconv>
#include <cmath>

#include <libpq-fe.h>
#include <sqlite3.h>


namespace {
// For 3 gives "(?, ?, ?)"; for 0 gives "()".
QString placeholders(int count)
{
    QString text = QStringLiteral("(");
    for (int i = 0; i < count; ++i)
        text += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return text + QLatin1Char(')');
}

// A day as yyyy-MM-dd, as QDate::toString would write it.
void appendDay(QByteArray& out, const QDate& day)
{
    const int year = day.year(), month = day.month(), date = day.day();
    // Years outside 1..9999 don't fit four digits and go through QDate::toString; the rest are
    // written digit by digit, e.g. year 987 as '0','9','8','7'.
    if (year < 1 || year > 9999) {
        out += day.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        return;
    }
    const char text[10] = {char('0' + year / 1000), char('0' + year / 100 % 10), char('0' + year / 10 % 10),
                           char('0' + year % 10),   '-',                         char('0' + month / 10),
                           char('0' + month % 10),  '-',                         char('0' + date / 10),
                           char('0' + date % 10)};
    out.append(text, sizeof text);
}

// One value in COPY's text form: \N for none, a backslash before the characters COPY gives a
// meaning; values as the server's driver would have sent them as parameters.
void appendCopyValue(QByteArray& out, const QVariant& value)
{
    // Each kind returns right after appending; only Text falls through to the escaping loop.
    switch (kindOf(value)) {
    case ValueKind::None:
        out += "\\N";
        return;
    case ValueKind::Flag:
        out += value.toBool() ? 't' : 'f';
        return;
    case ValueKind::Whole:
        out += QByteArray::number(value.toLongLong());
        return;
    case ValueKind::Real: {
        const double number = value.toDouble();
        // NaN and the infinities are written as the words PostgreSQL accepts for a float; other
        // numbers get 17 significant digits, enough to read back the same double.
        out += std::isnan(number) ? QByteArray("NaN")
               : std::isinf(number) ? QByteArray(number > 0 ? "Infinity" : "-Infinity")
                                    : QByteArray::number(number, 'g', 17);
        return;
    }
    case ValueKind::Day:
        appendDay(out, value.toDate());
        return;
    case ValueKind::Moment:
        // Drops milliseconds and zone, sending wall-clock seconds.
        out += value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1();
        return;
    case ValueKind::Bytes:
        // COPY's text form removes one level of backslashes, so the server receives \x followed by
        // hex, bytea's hex input; bytes 0x01 0xAB go out as \\x01ab.
        out += "\\\\x" + value.toByteArray().toHex();
        return;
    case ValueKind::Text:
        break;
    }
    // Escaping works on UTF-8 bytes; multibyte sequences never contain these ASCII bytes.
    // Unescaped, a tab would split the column, a newline or carriage return would end the row.
    for (const char c : value.toString().toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

BulkInsert::BulkInsert(Database& db, const QString& table, const QStringList& columns)
    : m_db(db), m_table(table), m_columns(columns)
{
    m_text = QStringLiteral("insert into %1 (%2) values ").arg(table, columns.join(QStringLiteral(", ")));
    // Sized once and reused for every row.
    m_cells.resize(columns.size());
    m_cellSet.resize(columns.size());
    // With the transaction already failed nothing is prepared: isValid() is false and write() and
    // finish() refuse.
    if (db.transactionFailed()) {
        m_failed = true;
        return;
    }
    // SQLite is driven through its raw handle; otherwise the driver's handle is taken only when
    // its type name is one of libpq's two spellings.
    sqlite3* sqlite = db.engine() == SqlEngine::SQLite ? sqliteHandle(db.connection()) : nullptr;
    if (!sqlite) {
        const QVariant handle = db.connection().driver()->handle();
        if (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0)
            m_server = *static_cast<PGconn* const*>(handle.constData());
        // Neither handle: reported, and write() then returns false because m_raw is null.
        if (!m_server)
            m_db.reportFailure(m_text, QStringLiteral("no connection to copy the rows into"));
        return;
    }
    const QByteArray text = (m_text + placeholders(columns.size())).toUtf8();
    // A failed prepare leaves m_raw null and the object invalid; sqlite3_finalize accepts null.
    if (sqlite3_prepare_v2(sqlite, text.constData(), static_cast<int>(text.size()), &m_raw, nullptr) != SQLITE_OK) {
        m_db.reportFailure(QString::fromUtf8(text), QString::fromUtf8(sqlite3_errmsg(sqlite)));
        sqlite3_finalize(m_raw);
        m_raw = nullptr;
    }
}

BulkInsert::~BulkInsert()
{
    // Held rows are sent only by finish(); in debug builds this fires when held rows were never
    // sent and nothing had failed.
    Q_ASSERT_X(m_heldRows == 0 || m_failed, "BulkInsert", "rows held back were never written: finish() is missing");
    sqlite3_finalize(m_raw);
}

void BulkInsert::startRow()
{
    // Only the first bind of a row resets the statement and clears the previous row's bindings, so
    // a column not set this row is null rather than the old value; write() clears m_rowStarted.
    if (m_rowStarted || !m_raw)
        return;
    sqlite3_reset(m_raw);
    sqlite3_clear_bindings(m_raw);
    m_rowStarted = true;
}

QByteArray& BulkInsert::cell(int column)
{
    // Emptied before use, so a second set() on a column replaces its value rather than appending.
    QByteArray& text = m_cells[static_cast<std::size_t>(column)];
    text.truncate(0);
    m_cellSet[static_cast<std::size_t>(column)] = true;
    return text;
}

void BulkInsert::set(int column, const QVariant& value)
{
    if (!m_raw) {
        // On COPY every variant is encoded as text.
        appendCopyValue(cell(column), value);
        return;
    }
    // The kinds most rows carry are bound as they are; the others as the database stores them.
    if (value.isNull())
        return setNull(column);
    // Doubles, integers and strings take the typed overloads; other types are converted by
    // storable and bound by bindSqliteValue at SQLite's 1-based index.
    switch (value.typeId()) {
    case QMetaType::Double:
        return set(column, value.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
        return set(column, value.toLongLong());
    case QMetaType::QString:
        return set(column, value.toString());
    default:
        startRow();
        bindSqliteValue(m_raw, column + 1, m_db.storable(value));
    }
}

void BulkInsert::setNull(int column)
{
    if (!m_raw) {
        // An unset cell is what write() turns into \N.
        m_cellSet[static_cast<std::size_t>(column)] = false;
        return;
    }
    startRow();
    sqlite3_bind_null(m_raw, column + 1);
}

void BulkInsert::set(int column, std::optional<double> value)
{
    if (value)
        set(column, *value);
    else
        setNull(column);
}

void BulkInsert::set(int column, double value)
{
    if (!m_raw) {
        // NaN and the infinities take the variant path to be written as words.
        if (!std::isfinite(value))
            return set(column, QVariant(value));
        // The shortest text that reads back as the same number.
        char text[32];
        // Without a precision to_chars gives the shortest text that reads back exactly, e.g. 0.1
        // as "0.1"; 32 bytes fit any double.
        const auto written = std::to_chars(text, text + sizeof text, value);
        cell(column).append(text, written.ptr - text);
        return;
    }
    startRow();
    sqlite3_bind_double(m_raw, column + 1, value);
}

void BulkInsert::set(int column, qint64 value)
{
    if (!m_raw) {
        // 24 bytes fit the 20 characters of the most negative qint64.
        char text[24];
        const auto written = std::to_chars(text, text + sizeof text, value);
        cell(column).append(text, written.ptr - text);
        return;
    }
    startRow();
    sqlite3_bind_int64(m_raw, column + 1, value);
}

void BulkInsert::set(int column, bool value)
{
    // COPY gets 't'/'f' through the variant; SQLite stores 0 or 1.
    if (!m_raw)
        return set(column, QVariant(value));
    startRow();
    sqlite3_bind_int64(m_raw, column + 1, value ? 1 : 0);
}

void BulkInsert::set(int column, const QString& value)
{
    if (!m_raw)
        return set(column, QVariant(value));
    startRow();
    // A null QString binds null; an empty, non-null one binds empty text.
    if (value.isNull()) {
        sqlite3_bind_null(m_raw, column + 1);
        return;
    }
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is freed when this returns.
    sqlite3_bind_text64(m_raw, column + 1, text.constData(), static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

void BulkInsert::set(int column, const QDate& value)
{
    if (!m_raw) {
        if (value.isValid())
            appendDay(cell(column), value);
        else
            setNull(column);
        return;
    }
    startRow();
    if (!value.isValid()) {
        sqlite3_bind_null(m_raw, column + 1);
        return;
    }
    // The same ten-character yyyy-MM-dd text as appendDay, bound as text.
    const int year = value.year(), month = value.month(), day = value.day();
    if (year < 1 || year > 9999) {
        const QByteArray text = value.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        sqlite3_bind_text64(m_raw, column + 1, text.constData(), static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
        return;
    }
    const char text[10] = {char('0' + year / 1000),      char('0' + year / 100 % 10), char('0' + year / 10 % 10),
                           char('0' + year % 10),        '-',                         char('0' + month / 10),
                           char('0' + month % 10),       '-',                         char('0' + day / 10),
                           char('0' + day % 10)};
    // Transient again: the array lives on this stack frame.
    sqlite3_bind_text64(m_raw, column + 1, text, sizeof text, SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool BulkInsert::write()
{
    if (m_failed)
        return false;
    if (m_server) {
        // Cells join with tabs and the row ends with a newline; cells "7", unset, "ab" give
        // 7\t\N\tab\n.
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            if (i > 0)
                m_held += '\t';
            if (m_cellSet[i])
                m_held += m_cells[i];
            else
                m_held += "\\N";
        }
        m_held += '\n';
        ++m_heldRows;
        // Clearing the flags makes every cell of the next row null until set.
        std::fill(m_cellSet.begin(), m_cellSet.end(), false);
        return true;
    }
    if (!m_raw)
        return false;
    // A row with nothing set still resets the statement here, so it inserts all nulls instead of
    // reusing old bindings.
    startRow();
    m_rowStarted = false;
    // One row is expected; a row a database rule skipped without an error reaches wroteRows with
    // 0.
    if (sqlite3_step(m_raw) == SQLITE_DONE)
        return wroteRows(sqlite3_changes(sqlite3_db_handle(m_raw)), 1, QString());
    // The statement with its bound values for the report; SQLite may return null.
    char* expanded = sqlite3_expanded_sql(m_raw);
    m_db.reportFailure(QString::fromUtf8(expanded ? expanded : ""), QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_raw))));
    sqlite3_free(expanded);
    m_failed = true;
    return false;
}

bool BulkInsert::insert(const QVariantList& values)
{
    // Position i of values goes to column i; a null variant gives null.
    for (int i = 0; i < values.size(); ++i)
        set(i, values[i]);
    return write();
}

// On SQLite the rows are already written, so only m_failed counts; on the server held rows are
// copied, none held meaning nothing to send.
bool BulkInsert::finish() { return !m_failed && (!m_server || m_heldRows == 0 || copyHeldRows()); }

bool BulkInsert::copyHeldRows()
{
    const QString copy = QStringLiteral("copy %1 (%2) from stdin").arg(m_table, m_columns.join(QStringLiteral(", ")));
    // Taken out before sending, so whatever the outcome the held rows are never sent twice.
    const int rows = std::exchange(m_heldRows, 0);
    const QByteArray data = std::exchange(m_held, {});
    const auto refused = [this, &copy](PGresult* result) {
        m_db.reportFailure(copy, QString::fromUtf8(PQerrorMessage(m_server)).trimmed());
        PQclear(result);
        m_failed = true;
        return false;
    };
    PGresult* started = PQexec(m_server, copy.toUtf8().constData());
    // The server must answer with PGRES_COPY_IN before data may be sent.
    if (PQresultStatus(started) != PGRES_COPY_IN)
        return refused(started);
    PQclear(started);
    // All rows go in one PQputCopyData; after a failed send, PQputCopyEnd passes an error text,
    // which makes the server abort the copy.
    const bool sent = PQputCopyData(m_server, data.constData(), static_cast<int>(data.size())) == 1;
    const bool ended = PQputCopyEnd(m_server, sent ? nullptr : "the rows could not be sent") == 1;
    PGresult* result = PQgetResult(m_server);
    // The connection answers once more with nothing when the copy is over.
    for (PGresult* rest = PQgetResult(m_server); rest; rest = PQgetResult(m_server))
        PQclear(rest);
    if (!sent || !ended || PQresultStatus(result) != PGRES_COMMAND_OK)
        return refused(result);
    // The count from the command tag; 500 held but 498 copied fails with " (498 / 500)".
    const int copied = QByteArray(PQcmdTuples(result)).toInt();
    PQclear(result);
    return wroteRows(copied, rows, QStringLiteral(" (%1 / %2)").arg(copied).arg(rows));
}

// An insert that ran without an error but wrote fewer rows (a rule of the database set one aside)
// is a failure all the same: the rows before it must not be kept without it.
bool BulkInsert::wroteRows(int changed, int expected, const QString& shown)
{
    if (changed == expected)
        return true;
    QString text = m_text;
    // On SQLite the report shows the statement with the failing row's values; on COPY the plain
    // insert text.
    if (m_raw) {
        char* expanded = sqlite3_expanded_sql(m_raw);
        text = QString::fromUtf8(expanded ? expanded : "");
        sqlite3_free(expanded);
    }
    m_db.reportFailure(text, QStringLiteral("数据库没有写入这一行") + shown);
    m_failed = true;
    return false;
}
