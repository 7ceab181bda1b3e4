/*
 * Looks up the group's shared blacklist for a tenant being registered and manages the requests
 * between estates to read each other's whole list. lookup reaches the group server, turns the
 * identity number into its keyed hash, and collects the rows of the server function
 * blacklist_matches into an Answer. lookupFor wraps lookup in a Lookup closure that warns when the
 * server is unreachable, and allowsRegistering asks the clerk only when that text is not empty.
 * ask and answer write list_requests rows, and estatesAndRequests and readableEntries only build
 * statements for callers to run.
 */
#include "runtime/GroupBlacklist.h"

#include "data/RowCursor.h"
#include "framework/Messages.h"
#include "runtime/GroupServer.h"

namespace GroupBlacklist {

QString Answer::text() const
{
    QStringList lines;
    // Each match becomes one line, "name：reason（estate yyyy-MM-dd）". With no matches the join of
    // an empty list gives "".
    for (const Match& match : matches)
        lines << QStringLiteral("%1：%2（%3 %4）")
                     .arg(match.tenantName, match.reason, match.estate, match.listedOn.toString(QStringLiteral("yyyy-MM-dd")));
    return lines.join(QLatin1Char('\n'));
}

Answer lookup(GroupServer& group, const QString& idNumber, const QString& name)
{
    Answer answer;
    // This is the non-eager reach, so within the retry wait after a failure it gives up at once,
    // and the answer stays unreached and empty.
    if (!group.reach())
        return answer;
    const QString hash = group.keyedHash(idNumber);
    // When a number was typed but no hash could be made (no group key), it does not search by name
    // alone. It returns unreached, so lookupFor's warning shows.
    if (!idNumber.trimmed().isEmpty() && hash.isEmpty())
        return answer;
    SqlStatement matches(QStringLiteral("select tenant_name, reason, estate, listed_on from blacklist_matches(:hash, :name)"));
    matches.bind(QStringLiteral("hash"), hash).bind(QStringLiteral("name"), name.trimmed());
    RowCursor rows(group.db());
    if (!rows.open(matches))
        return answer;
    while (rows.next())
        answer.matches.append({rows.text(0), rows.text(1), rows.text(2), rows.date(3)});
    // This is set only after every row was read without failure. A read that breaks midway keeps
    // the matches it got but reports unreached.
    answer.reached = !rows.failed();
    return answer;
}

Lookup lookupFor(GroupServer& group)
{
    // The empty std::function returned here is what allowsRegistering treats as "no group",
    // letting the registration go on.
    if (!group.configured())
        return {};
    // The closure holds the GroupServer by reference, so that object must outlive every copy of
    // the Lookup.
    return [&group](const QString& idNumber, const QString& name) {
        const Answer answer = lookup(group, idNumber, name);
        // The warning does not stop anything: the (possibly empty) text is still returned and
        // registration goes on.
        if (!answer.reached)
            Messages::current().warn(Unreachable);
        return answer.text();
    };
}

bool allowsRegistering(const Lookup& lookup, const Confirm& confirm, const QString& idNumber, const QString& name)
{
    if (!lookup)
        return true;
    const QString found = lookup(idNumber, name);
    // confirm is called only when something was found. The question and the entry lines are
    // separated by a newline.
    return found.isEmpty() || confirm(Question + QLatin1Char('\n') + found);
}

SqlStatement estatesAndRequests()
{
    // The coalesce keeps a null group_estate() from making the comparison null, which would drop
    // every row when the role belongs to no estate.
    return QStringLiteral(
        "select e.id, e.name, coalesce(mine.state, '') as my_request, coalesce(theirs.state, '') as their_request "
        "from estates e left join list_requests mine on mine.asker = group_estate() and mine.owner = e.id "
        "left join list_requests theirs on theirs.owner = group_estate() and theirs.asker = e.id "
        "where e.id <> coalesce(group_estate(), 0) order by e.name");
}

SqlStatement readableEntries(const QString& search)
{
    SqlStatement statement(QStringLiteral(
        "select e.name as estate_name, b.tenant_name, b.reason, b.listed_on from blacklist b join estates e on e.id = b.estate "
        "where b.tenant_name like :search escape '\\' order by e.name, b.listed_on desc, b.tenant_name"));
    // The statement itself filters only by tenant name. The LIKE escape character is declared as a
    // backslash.
    return statement.bind(QStringLiteral("search"), LikeContains(search));
}

Status ask(GroupServer& group, int owner)
{
    if (!group.reach(true))
        return Status::failure(QStringLiteral("联盟服务器连不上，申请没有发出：") + group.lastError());
    // The withdrawal and the new request are one transaction, so an earlier request and its answer
    // are replaced by a fresh, unanswered one. Any failed step returns before the commit.
    Transaction transaction(group.db());
    SqlStatement withdraw(QStringLiteral("delete from list_requests where asker = group_estate() and owner = :owner"));
    SqlStatement request(QStringLiteral("insert into list_requests (owner) values (:owner)"));
    if (!group.db().execute(withdraw.bind(QStringLiteral("owner"), owner)) ||
        !group.db().execute(request.bind(QStringLiteral("owner"), owner)) || !transaction.commit())
        return Status::failure(QStringLiteral("申请没有发出：") + group.db().lastError());
    return Status::success(QStringLiteral("申请已发出，等对方答复。"));
}

Status answer(GroupServer& group, int asker, bool accept)
{
    if (!group.reach(true))
        return Status::failure(QStringLiteral("联盟服务器连不上，没有答复：") + group.lastError());
    SqlStatement answered(QStringLiteral("update list_requests set state = :state, answered = now() "
                                         "where owner = group_estate() and asker = :asker"));
    answered.bind(QStringLiteral("state"), accept ? QStringLiteral("同意") : QStringLiteral("拒绝"))
        .bind(QStringLiteral("asker"), asker);
    // A negative count means the update failed. Zero means this asker has no request to this
    // estate.
    const int changed = group.db().changedRows(answered);
    if (changed < 0)
        return Status::failure(QStringLiteral("没有答复：") + group.db().lastError());
    if (changed == 0)
        return Status::failure(QStringLiteral("对方没有申请查看本园区的黑名单。"));
    return Status::success();
}

} // namespace GroupBlacklist
