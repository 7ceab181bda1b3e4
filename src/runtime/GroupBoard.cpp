/*
 * Builds the statements behind the group board and reads or changes the group's single notice row.
 * listings and announcements splice their limits into the SQL text, and listings binds its search
 * pattern only when there is a search. notice and setNotice go through GroupServer::reach, the
 * first without and the second with eagerness.
 */
#include "runtime/GroupBoard.h"

#include "runtime/GroupServer.h"

namespace GroupBoard {

SqlStatement listings(const QString& search)
{
    const QString text = search.trimmed();
    // The newest first, through their index; a search looks in the units' texts (by trigrams) and
    // in the estates' names.
    const QString matching = text.isEmpty() ? QString()
                                            : QStringLiteral("where l.search_text like :pattern escape '\\' or l.estate in "
                                                             "(select id from estates where name like :pattern escape '\\') ");
    // %1 is either empty or the where clause with its trailing space. %2 is ListingsShown (500).
    // Ties on refreshed are broken by estate and unit, so the order is stable.
    SqlStatement statement(QStringLiteral("select e.name as estate_name, l.building, l.unit_code, l.unit_type, l.area, l.rent, l.phone, "
                                          "l.refreshed from listings l join estates e on e.id = l.estate %1"
                                          "order by l.refreshed desc, l.estate, l.unit limit %2")
                               .arg(matching)
                               .arg(ListingsShown));
    // The pattern is bound only when the clause exists. The same :pattern serves both LIKEs.
    if (!text.isEmpty())
        statement.bind(QStringLiteral("pattern"), LikeContains(text));
    return statement;
}

SqlStatement announcements(int limit)
{
    // A null valid_until means no end date, so such an announcement always shows. The limit is
    // written into the SQL text, not bound.
    return QStringLiteral("select e.name as estate_name, a.title, a.body, a.valid_until, a.published, a.entry, "
                          "(a.estate = group_estate()) as own from announcements a join estates e on e.id = a.estate "
                          "where a.valid_until is null or a.valid_until >= current_date order by a.published desc limit %1")
        .arg(limit);
}

QString notice(GroupServer& group)
{
    // This is non-eager, so during the wait after a failure the notice is "" without a connection
    // attempt.
    if (!group.reach())
        return {};
    return group.db().scalar(QStringLiteral("select body from group_notice")).toString();
}

Status setNotice(GroupServer& group, const QString& text)
{
    if (!group.reach(true))
        return Status::failure(QStringLiteral("联盟服务器连不上，系统公告没有改：") + group.lastError());
    SqlStatement update(QStringLiteral("update group_notice set body = :body"));
    // Exactly one changed row counts as success. Zero rows, or an error, is reported with the
    // database's own message appended.
    if (group.db().changedRows(update.bind(QStringLiteral("body"), text.trimmed())) != 1)
        return Status::failure(QStringLiteral("系统公告没有改：只有联盟管理员才能改。") + group.db().lastError());
    return Status::success(QStringLiteral("系统公告已更新。"));
}

SqlStatement summariesByEstate()
{
    // Rows are ordered newest month first, then by estate name within a month.
    return QStringLiteral("select month, estate_name, rent, utilities, late_fees, check_ins, supplementary, other_income, expenses, "
                          "refunds, deposits_held, units, vacant_days, uploaded from summaries_by_estate order by month desc, estate_name");
}

} // namespace GroupBoard
