/*
 * Gives the benchmarks a direct sqlite3 connection to the same database file, to run the program's
 * statements without its data layer and to check the results. prepare turns an SqlStatement into a
 * bound sqlite3 statement; rows, count, execute, digest and columnNames share it, and each
 * finalizes what it prepared. insertRows writes a whole set of rows in one transaction. Failures
 * in opening, preparing, stepping or plain SQL throw std::runtime_error, while a count that yields
 * no row returns -1.
 */
#include "RawSqlite.h"

#include "data/SqliteFunctions.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QFile>

#include <sqlite3.h>
#include <stdexcept>

RawSqlite::RawSqlite(const QString& path)
{
    // The file is opened read-write without SQLITE_OPEN_CREATE, so it must already exist. Failing
    // to register the custom functions also counts as failing to open.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        !registerSqliteFunctions(m_db))
        throw std::runtime_error("cannot open the database");
}

// sqlite3_close_v2 on a null handle does nothing.
RawSqlite::~RawSqlite() { sqlite3_close_v2(m_db); }

sqlite3_stmt* RawSqlite::prepare(const SqlStatement& statement)
{
    const QByteArray text = statement.text().toUtf8();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), -1, &prepared, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_db));
    for (auto it = statement.params().cbegin(); it != statement.params().cend(); ++it) {
        // Names are looked up with a leading colon, so statements must use :name placeholders. An
        // unknown name gives index 0, which the bind calls reject, so that value is not bound.
        const int index = sqlite3_bind_parameter_index(prepared, (QLatin1Char(':') + it.key()).toUtf8().constData());
        const QVariant& value = it.value();
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        // Booleans bind as the integers 0 and 1.
        case QMetaType::Bool:
            sqlite3_bind_int64(prepared, index, value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(prepared, index, value.toDouble());
            break;
        case QMetaType::QDate:
            // Dates bind as ISO yyyy-MM-dd text. SQLITE_TRANSIENT is needed because the temporary
            // UTF-8 buffer dies at the end of this statement.
            sqlite3_bind_text(prepared, index, value.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                              SQLITE_TRANSIENT);
            break;
        default:
            // Every other type binds through its string form; an invalid QVariant therefore binds
            // as empty text, not NULL.
            sqlite3_bind_text(prepared, index, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            break;
        }
    }
    return prepared;
}

std::vector<std::vector<RawSqlite::Value>> RawSqlite::rows(const SqlStatement& statement)
{
    sqlite3_stmt* prepared = prepare(statement);
    const int width = sqlite3_column_count(prepared);
    std::vector<std::vector<Value>> rows;
    // Stepping stops at the first result other than SQLITE_ROW, so an error partway through
    // returns the rows read so far without throwing.
    while (sqlite3_step(prepared) == SQLITE_ROW) {
        // Each row is sized to the column count, and NULL and BLOB cells keep Value's default
        // state.
        std::vector<Value> row(width);
        for (int i = 0; i < width; ++i) {
            switch (sqlite3_column_type(prepared, i)) {
            case SQLITE_INTEGER:
                row[i] = static_cast<std::int64_t>(sqlite3_column_int64(prepared, i));
                break;
            case SQLITE_FLOAT:
                row[i] = sqlite3_column_double(prepared, i);
                break;
            case SQLITE_TEXT:
                // The byte count is passed so that text containing zero bytes is copied whole.
                row[i] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(prepared, i)),
                                     sqlite3_column_bytes(prepared, i));
                break;
            default:
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(prepared);
    return rows;
}

std::int64_t RawSqlite::count(const SqlStatement& statement)
{
    sqlite3_stmt* prepared = prepare(statement);
    // Only the first column of the first row is read, and a query that yields no row gives -1.
    // insertRows relies on this to read the highest id.
    const std::int64_t value = sqlite3_step(prepared) == SQLITE_ROW ? sqlite3_column_int64(prepared, 0) : -1;
    sqlite3_finalize(prepared);
    return value;
}

void RawSqlite::execute(const SqlStatement& statement)
{
    sqlite3_stmt* prepared = prepare(statement);
    const int step = sqlite3_step(prepared);
    // The statement is finalized before the check, so it is released on the throwing path too.
    sqlite3_finalize(prepared);
    if (step != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(m_db));
}

void RawSqlite::execute(const char* sql)
{
    // sqlite3_exec runs every statement in the text, so begin, commit and multi-statement SQL pass
    // through here.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_db));
}

// Hashes each cell from column skipped onward as its type code, then its value (raw double bytes
// for reals, column bytes otherwise), then a 0x1f separator. The type code keeps NULL distinct
// from empty text. Returns the row count with the hex SHA-256, so two results compare by their
// digests alone.
std::string RawSqlite::digest(const SqlStatement& statement, int skipped)
{
    sqlite3_stmt* prepared = prepare(statement);
    const int width = sqlite3_column_count(prepared);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::int64_t rows = 0;
    while (sqlite3_step(prepared) == SQLITE_ROW) {
        ++rows;
        for (int i = skipped; i < width; ++i) {
            const int type = sqlite3_column_type(prepared, i);
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&type), sizeof type));
            if (type == SQLITE_FLOAT) {
                const double real = sqlite3_column_double(prepared, i);
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(&real), sizeof real));
            } else {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_blob(prepared, i));
                hash.addData(QByteArrayView(text ? text : "", sqlite3_column_bytes(prepared, i)));
            }
            hash.addData(QByteArrayView("\x1f", 1));
        }
    }
    sqlite3_finalize(prepared);
    return std::to_string(rows) + " rows " + hash.result().toHex().toStdString();
}

namespace {
// Names the kind together with the value. Reals get 17 significant digits, enough to tell any two
// distinct doubles apart.
std::string shown(const RawSqlite::Value& value)
{
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return "integer " + std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value))
        return "real " + QString::number(*real, 'g', 17).toStdString();
    if (const auto* text = std::get_if<std::string>(&value))
        return "text '" + *text + "'";
    return "null";
}
} // namespace

// Returns an empty string when both results match. Otherwise it reports the two row counts, or the
// first differing cell scanned row by row from column skipped, for example "row 3 column 5:
// integer 7 against integer 8".
std::string RawSqlite::firstDifference(const std::vector<std::vector<Value>>& ours, const std::vector<std::vector<Value>>& theirs,
                                       int skipped)
{
    if (ours.size() != theirs.size())
        return std::to_string(ours.size()) + " rows against " + std::to_string(theirs.size());
    for (std::size_t row = 0; row < ours.size(); ++row) {
        for (std::size_t column = static_cast<std::size_t>(skipped); column < ours[row].size(); ++column) {
            // An integer 1 and a real 1.0 count as different, because variants compare their
            // alternative before their value.
            if (ours[row][column] != theirs[row][column])
                return "row " + std::to_string(row) + " column " + std::to_string(column) + ": " + shown(ours[row][column]) +
                       " against " + shown(theirs[row][column]);
        }
    }
    return {};
}

std::vector<std::string> RawSqlite::columnNames(const SqlStatement& statement)
{
    sqlite3_stmt* prepared = prepare(statement);
    std::vector<std::string> names;
    // Column names are available right after preparing, so the statement is never stepped.
    for (int i = 0; i < sqlite3_column_count(prepared); ++i)
        names.emplace_back(sqlite3_column_name(prepared, i));
    sqlite3_finalize(prepared);
    return names;
}

void RawSqlite::insertRows(const char* table, const std::vector<std::string>& columns,
                           const std::vector<std::vector<Value>>& rows, bool newIds)
{
    // begin immediate takes the write lock at once, so the issued ids and the inserted rows commit
    // together.
    execute("begin immediate");
    std::int64_t next = 0;
    if (newIds) {
        // next is one past the highest id maxvalue holds for the table. The recursive select then
        // records ids next to next + rows − 1; for example, a highest id of 40 and 3 rows issues
        // 41, 42 and 43.
        next = count(SqlStatement(QStringLiteral("select coalesce(max(id), 0) + 1 from maxvalue where tablename = '%1'")
                                      .arg(QString::fromLatin1(table))));
        SqlStatement issue(QStringLiteral("insert into maxvalue (tablename, id) with recursive issued(id) as (select "
                                          "cast(:first as integer) union all select id + 1 from issued where id < :last) "
                                          "select '%1', id from issued")
                               .arg(QString::fromLatin1(table)));
        execute(issue.bind(QStringLiteral("first"), static_cast<qlonglong>(next))
                    .bind(QStringLiteral("last"), static_cast<qlonglong>(next + static_cast<std::int64_t>(rows.size()) - 1)));
    }
    // Builds text such as "insert into T (a, b) values (?, ?)", with one positional placeholder
    // per column.
    std::string text = std::string("insert into ") + table + " (";
    for (std::size_t i = 0; i < columns.size(); ++i)
        text += (i ? ", " : "") + columns[i];
    text += ") values (";
    for (std::size_t i = 0; i < columns.size(); ++i)
        text += i ? ", ?" : "?";
    text += ")";
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(m_db, text.c_str(), -1, &insert, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_db));
    for (const auto& row : rows) {
        // Resetting lets the one prepared insert be reused for every row; each column is bound
        // again below.
        sqlite3_reset(insert);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            // With newIds, column 0 takes the next reserved id instead of the row's own value, so
            // rows copied from another write get fresh ids.
            if (i == 0 && newIds)
                sqlite3_bind_int64(insert, at, next++);
            else if (const auto* integer = std::get_if<std::int64_t>(&row[i]))
                sqlite3_bind_int64(insert, at, *integer);
            else if (const auto* real = std::get_if<double>(&row[i]))
                sqlite3_bind_double(insert, at, *real);
            else if (const auto* value = std::get_if<std::string>(&row[i]))
                sqlite3_bind_text(insert, at, value->data(), static_cast<int>(value->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(insert, at);
        }
        if (sqlite3_step(insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    sqlite3_finalize(insert);
    execute("commit");
}
