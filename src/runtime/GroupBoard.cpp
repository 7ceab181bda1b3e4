#include "runtime/GroupBoard.h"

#include "runtime/GroupServer.h"

namespace GroupBoard {

SqlStatement listings(const QString& search)
{
    SqlStatement statement(QStringLiteral(
        "select e.name as estate_name, l.building, l.unit_code, l.unit_type, l.area, l.rent, l.phone, l.refreshed "
        "from listings l join estates e on e.id = l.estate "
        "where :search = '' or e.name like :pattern escape '\\' or l.building like :pattern escape '\\' "
        "or l.unit_code like :pattern escape '\\' or l.unit_type like :pattern escape '\\' "
        "order by l.refreshed desc, e.name, l.unit_code limit %1")
                               .arg(ListingsShown));
    return statement.bind(QStringLiteral("search"), search.trimmed()).bind(QStringLiteral("pattern"), LikeContains(search.trimmed()));
}

SqlStatement announcements(int limit)
{
    return QStringLiteral("select e.name as estate_name, a.title, a.body, a.valid_until, a.published, a.entry, "
                          "(a.estate = group_estate()) as own from announcements a join estates e on e.id = a.estate "
                          "where a.valid_until is null or a.valid_until >= current_date order by a.published desc limit %1")
        .arg(limit);
}

QString notice(GroupServer& group)
{
    if (!group.reach())
        return {};
    return group.db().scalar(QStringLiteral("select body from group_notice")).toString();
}

Status setNotice(GroupServer& group, const QString& text)
{
    if (!group.reach(true))
        return Status::failure(QStringLiteral("联盟服务器连不上，系统公告没有改：") + group.lastError());
    SqlStatement update(QStringLiteral("update group_notice set body = :body"));
    if (group.db().changedRows(update.bind(QStringLiteral("body"), text.trimmed())) != 1)
        return Status::failure(QStringLiteral("系统公告没有改：只有联盟管理员才能改。") + group.db().lastError());
    return Status::success(QStringLiteral("系统公告已更新。"));
}

SqlStatement summariesByEstate()
{
    return QStringLiteral("select month, estate_name, rent, utilities, late_fees, check_ins, supplementary, other_income, expenses, "
                          "refunds, deposits_held, units, vacant_days, uploaded from summaries_by_estate order by month desc, estate_name");
}

} // namespace GroupBoard
