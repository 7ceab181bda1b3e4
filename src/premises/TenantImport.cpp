/*
 * Imports tenants in two steps, each in its own transaction. stage() writes the sheet rows into
 * plcb and remembers the new ids, and stagedRows() lists them for review. commit() reads each
 * staged row back, reports rows missing a name or telephone, and inserts the rest as flag-2
 * baseinfo rows. stage() must come before commit(), and commit() empties the staged list.
 */
#include "premises/TenantImport.h"

#include "data/Database.h"
#include "data/IdGenerator.h"
#include "data/PreparedStatement.h"
#include "framework/Clock.h"

#include <QSqlQuery>

bool TenantImport::stage(const SheetReader::Rows& rows, const Progress& progress, QString* error)
{
    // Cleared first, so a failed staging leaves no ids from an earlier run behind.
    m_staged.clear();
    Transaction transaction(m_db);
    // Sheet columns A, B and C land in glc, zkhname and fw_code. The parameter names differ from
    // the columns, and commit() reads the same three columns back as name, contact and phone.
    PreparedStatement insert(m_db, QStringLiteral("insert into plcb (glc, zkhname, fw_code) values (:name, :contact, :phone)"));
    // Row 0 is the heading. A row with a blank column A is skipped, but it still counts in r.
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        if (cells.value(0).trimmed().isEmpty())
            continue;
        if (!insert.exec({{QStringLiteral("name"), cells.value(0)},
                          {QStringLiteral("contact"), cells.value(1)},
                          {QStringLiteral("phone"), cells.value(2)}})) {
            m_staged.clear();
            *error = QStringLiteral("导入失败：") + m_db.lastError();
            return false;
        }
        // Ids are kept in insertion order, and stagedRows() takes its range from the first and
        // last of them.
        m_staged << insert.query().lastInsertId().toInt();
        // Progress is reported every 200 rows and on the last row, against the count of rows
        // without the heading. For example, 451 rows give calls at 200, 400 and 450, each out of
        // 450.
        if (progress && (r % 200 == 0 || r == rows.size() - 1))
            progress(r, rows.size() - 1);
    }
    if (!transaction.commit()) {
        m_staged.clear();
        *error = QStringLiteral("导入失败：") + m_db.lastError();
        return false;
    }
    return true;
}

SqlStatement TenantImport::stagedRows() const
{
    SqlStatement statement(QStringLiteral("select * from plcb where id >= :first and id <= :last order by id"));
    // An empty list binds 0 and -1, a range that matches no id, so nothing is listed.
    statement.bind(QStringLiteral("first"), m_staged.isEmpty() ? 0 : m_staged.first())
        .bind(QStringLiteral("last"), m_staged.isEmpty() ? -1 : m_staged.last());
    return statement;
}

QStringList TenantImport::commit(const Progress& progress)
{
    QStringList report;
    Transaction transaction(m_db);
    PreparedStatement read(m_db, QStringLiteral("select glc, zkhname, fw_code from plcb where id = :id"));
    PreparedStatement insert(m_db, QStringLiteral(
                                       "insert into baseinfo (id, flag, expand15, name, expand4, expand3, istrue) values "
                                       "(:id, 2, :today, :name, :phone, :contact, true)"));
    const QDate today = Clock::today();
    // n is 1-based, so a message numbers rows by their place in staging order, not by their sheet
    // row.
    for (int n = 1; n <= m_staged.size(); ++n) {
        // A staged row that can no longer be read is skipped with no report line.
        if (!read.exec({{QStringLiteral("id"), m_staged[n - 1]}}) || !read.query().next())
            continue;
        const QString name = read.query().value(0).toString();
        const QString contact = read.query().value(1).toString();
        const QString phone = read.query().value(2).toString();
        // The read query is finished before the insert runs on the same database handle.
        read.query().finish();
        if (name.trimmed().isEmpty()) {
            report << QStringLiteral("第%1条数据，客户名称不能为空！").arg(n);
        } else if (phone.trimmed().isEmpty()) {
            report << QStringLiteral("第%1条数据，联系电话不能为空！").arg(n);
        } else {
            // Each tenant gets its id from NextId, is dated today and is marked active. The
            // contact goes to expand3 and the telephone to expand4.
            insert.exec({{QStringLiteral("id"), NextId(m_db, QStringLiteral("baseinfo"))},
                         {QStringLiteral("today"), today},
                         {QStringLiteral("name"), name},
                         {QStringLiteral("phone"), phone},
                         {QStringLiteral("contact"), contact}});
        }
        if (progress && (n % 200 == 0 || n == m_staged.size()))
            progress(n, m_staged.size());
    }
    // "处理完毕！" is always the last line, and the staged ids are dropped whether or not the commit
    // succeeded.
    if (!transaction.commit())
        report << QStringLiteral("保存失败，没有导入任何客户：") + m_db.lastError();
    report << QStringLiteral("处理完毕！");
    m_staged.clear();
    return report;
}
