/*
 * Tests how an estate sends its blacklist entries, vacancies, announcements and monthly summaries
 * to the group server through GroupUpload and GroupOutbox, and how other estates then read them.
 * The east and west estates come from GroupTest, each with a local database and a server
 * connection. Entries are queued locally and only reach the group when send flushes the outbox.
 * The tests cover blacklist lookups and withdrawal, a registration question driven by
 * RecordingMessages, a silent server that must be given up quickly, list requests, and uploads
 * held back while a relay is stopped. They also check that resent uploads are applied only once
 * and that listing searches ignore letter case.
 */
#include "RecordingMessages.h"
#include "SmallEstate.h"
#include "TcpRelay.h"
#include "TestGroup.h"

#include "admin/GroupUpload.h"
#include "framework/Clock.h"
#include "runtime/GroupBlacklist.h"
#include "runtime/GroupBoard.h"
#include "data/CellTable.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace {
const QString Clerk = QStringLiteral("出纳");
const QString Phone = QStringLiteral("0571-88886666");

// A kind-111 row of the estate: 赵某, listed on 2024-03-01 for running off with the rent.
void listLocally(Database& db, int id, bool published)
{
    // The id number is stored with a lowercase x, while the lookups use an uppercase X. expand10
    // carries whether the entry is published.
    SqlStatement row(QStringLiteral("insert into baseinfo (id, flag, name, expand1, expand9, expand10, expand20) "
                                    "values (:id, 111, '赵某', '11010519491231002x', :day, :published, '欠租逃走')"));
    row.bind(QStringLiteral("id"), id).bind(QStringLiteral("day"), QDate(2024, 3, 1)).bind(QStringLiteral("published"), published);
    ASSERT_TRUE(db.execute(row));
}

QString withPort(QString words, int port)
{
    // Replaces the port in a connection string, so the same settings can be pointed at a relay or
    // at a silent socket.
    return words.replace(QRegularExpression(QStringLiteral("port=\\d+")), QStringLiteral("port=%1").arg(port));
}
} // namespace

class GroupUploadTest : public GroupTest {
protected:
    // Flushes the estate's outbox to its group server, with Phone as the contact number.
    GroupOutbox::Flushed send(Estate& estate) { return GroupUpload::send(estate.db, *estate.server, Phone); }
    int groupCount(const QString& sql) { return owner.scalar(sql).toInt(); }
    QStringList listedUnits()
    {
        QStringList units;
        QSqlQuery query(owner.connection());
        // Lists estate 1's listings through the owner connection as unit code and phone, ordered
        // by unit code.
        query.exec(QStringLiteral("select unit_code || ' ' || phone from listings where estate = 1 order by unit_code"));
        while (query.next())
            units << query.value(0).toString();
        return units;
    }
};

TEST_F(GroupUploadTest, APublishedNumberIsFoundByTheOtherEstatesUntilItIsWithdrawn)
{
    listLocally(east.db, 5000, true);
    ASSERT_TRUE(GroupUpload::queueBlacklistEntry(east.db, 5000));
    EXPECT_EQ(send(east).sent, 1);
    // The stored hash must not be empty and must not contain the start of the id number.
    EXPECT_EQ(groupCount(QStringLiteral("select count(*) from blacklist where id_hash <> '' and id_hash not ilike '%1101%'")), 1)
        << "the group keeps the number's keyed hash, never the number";

    // A matching number finds the entry even though the name differs and the letter case of the
    // check digit differs.
    const GroupBlacklist::Answer byNumber = GroupBlacklist::lookup(*west.server, QStringLiteral("11010519491231002X"), QStringLiteral("赵小某"));
    ASSERT_TRUE(byNumber.reached);
    EXPECT_EQ(byNumber.text(), QStringLiteral("赵某：欠租逃走（东区 2024-03-01）"));
    EXPECT_TRUE(GroupBlacklist::lookup(*west.server, QStringLiteral("110105194912310013"), QStringLiteral("赵某")).matches.isEmpty())
        << "with a number only the number matches";
    EXPECT_EQ(GroupBlacklist::lookup(*west.server, QString(), QStringLiteral("赵某")).matches.size(), 1);

    // Clearing the published flag and queueing the entry again withdraws it, so the same number
    // then finds nothing.
    ASSERT_TRUE(east.db.execute(QStringLiteral("update baseinfo set expand10 = false where id = 5000")));
    ASSERT_TRUE(GroupUpload::queueBlacklistEntry(east.db, 5000));
    EXPECT_EQ(send(east).sent, 1);
    EXPECT_TRUE(GroupBlacklist::lookup(*west.server, QStringLiteral("11010519491231002X"), QString()).matches.isEmpty());
}

TEST_F(GroupUploadTest, RegisteringAListedTenantAsksWithTheEntryAndGoesOnOnlyOnYes)
{
    listLocally(east.db, 5000, true);
    ASSERT_TRUE(GroupUpload::queueBlacklistEntry(east.db, 5000));
    ASSERT_EQ(send(east).sent, 1);
    RecordingMessages messages;
    const GroupBlacklist::Lookup lookup = GroupBlacklist::lookupFor(*west.server);
    for (const bool yes : {false, true}) {
        // The recorded answer to the question is given first as no, then as yes. allowsRegistering
        // must return that answer, and the question must include the entry found.
        messages.answerNext(yes);
        EXPECT_EQ(GroupBlacklist::allowsRegistering(lookup, Messages::asker(), QStringLiteral("11010519491231002X"), QStringLiteral("赵某")), yes);
        EXPECT_EQ(messages.last(), GroupBlacklist::Question + QStringLiteral("\n赵某：欠租逃走（东区 2024-03-01）"));
    }
    messages.shown.clear();
    // A number with no entry asks nothing and allows registering.
    EXPECT_TRUE(GroupBlacklist::allowsRegistering(lookup, Messages::asker(), QStringLiteral("110105194912310013"), QStringLiteral("钱某")));
    EXPECT_TRUE(messages.shown.isEmpty());
    // A server built with no configuration looks nothing up, and registering goes on.
    EXPECT_TRUE(GroupBlacklist::allowsRegistering(GroupBlacklist::lookupFor(*std::make_unique<GroupServer>()), Messages::asker(),
                                                  QStringLiteral("11010519491231002X"), QStringLiteral("赵某")))
        << "without a group nothing is looked up";
}

TEST_F(GroupUploadTest, AServerThatDoesNotAnswerIsGivenUpWithinTwoSecondsAndSaidSo)
{
    // A port that takes connections and never answers them.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 on loopback lets the system pick a free port, which getsockname then reads
    // back. After listen, connections are accepted into the backlog, but nothing ever answers
    // them.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    ::listen(silent, 4);
    GroupConfig config = west.config;
    config.words = withPort(config.words, ntohs(address.sin_port)).replace(QStringLiteral("host=localhost"), QStringLiteral("host=127.0.0.1"));
    GroupServer away(config);
    RecordingMessages messages;
    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(GroupBlacklist::allowsRegistering(GroupBlacklist::lookupFor(away), Messages::asker(), QStringLiteral("11010519491231002X"),
                                                  QStringLiteral("赵某")));
    // Three seconds leaves room above the two-second limit the test names. Registering is still
    // allowed, and the one message shown says that the group was unreachable.
    EXPECT_LT(waited.elapsed(), 3000);
    EXPECT_EQ(messages.shown, QStringList{GroupBlacklist::Unreachable});
    ::close(silent);
}

TEST_F(GroupUploadTest, AnEstateReadsAnotherListWholeOnlyAfterItsRequestIsAccepted)
{
    listLocally(east.db, 5000, true);
    ASSERT_TRUE(GroupUpload::queueBlacklistEntry(east.db, 5000));
    ASSERT_EQ(send(east).sent, 1);
    // Counts the blacklist rows that west can read with an empty search.
    const auto readable = [this] {
        CellTable rows;
        QStringList columns;
        EXPECT_TRUE(west.server->db().fetch(GroupBlacklist::readableEntries(QString()), rows, &columns));
        return rows.rowCount();
    };
    ASSERT_TRUE(west.server->reach());
    EXPECT_EQ(readable(), 0);
    // Answering for estate 2 before it has asked must fail.
    EXPECT_FALSE(GroupBlacklist::answer(*east.server, 2, true).ok()) << "nothing was asked yet";

    ASSERT_TRUE(GroupBlacklist::ask(*west.server, 1).ok());
    ASSERT_TRUE(GroupBlacklist::answer(*east.server, 2, false).ok());
    EXPECT_EQ(readable(), 0);
    // A declined request leaves the list closed. The asking estate cannot accept its own request.
    EXPECT_FALSE(GroupBlacklist::answer(*west.server, 2, true).ok()) << "an estate cannot answer its own request";

    ASSERT_TRUE(GroupBlacklist::ask(*west.server, 1).ok());
    ASSERT_TRUE(GroupBlacklist::answer(*east.server, 2, true).ok());
    EXPECT_EQ(readable(), 1);
    // After acceptance, west's row for 东区 in the estates-and-requests query shows the accepted
    // state.
    EXPECT_EQ(west.server->db().scalar(QStringLiteral("select my_request from (%1) t where name = '东区'")
                                          .arg(GroupBlacklist::estatesAndRequests().text())).toString(),
              QStringLiteral("同意"));
}

TEST_F(GroupUploadTest, TheListingsFollowTheUnitsAsTheyAreLetAndFreed)
{
    ClockAsOf day(QDate(2024, 4, 20));
    SmallEstate estate(east.db);
    estate.build();
    // noteVacancies queues changes to the vacant units and send publishes them. Calling it again
    // with no change must leave nothing waiting.
    ASSERT_TRUE(GroupUpload::noteVacancies(east.db));
    send(east);
    EXPECT_EQ(listedUnits(), QStringList{QStringLiteral("B#202 ") + Phone});
    ASSERT_TRUE(GroupUpload::noteVacancies(east.db));
    EXPECT_EQ(GroupOutbox::waiting(east.db), 0) << "nothing changed, nothing to send";

    // Letting B#202 removes its listing. Checking out the leaving tenant lists C#303 instead.
    ASSERT_TRUE(estate.checkInWaitingTenant(Clerk));
    ASSERT_TRUE(GroupUpload::noteVacancies(east.db));
    send(east);
    EXPECT_EQ(listedUnits(), QStringList());

    ASSERT_TRUE(estate.checkOutLeavingTenant(Clerk));
    ASSERT_TRUE(GroupUpload::noteVacancies(east.db));
    send(east);
    EXPECT_EQ(listedUnits(), QStringList{QStringLiteral("C#303 ") + Phone});
}

TEST_F(GroupUploadTest, SummariesAndContactsReachTheirOwnersAndSummariesTheAdministrator)
{
    ClockAsOf day(QDate(2024, 4, 20));
    SmallEstate estate(east.db);
    estate.build();
    ASSERT_TRUE(estate.collect(CollectionDesk::Page::Rent, Clerk));
    // Row 900 is marked is_sc, and only one contact later reaches east's own contacts; none reach
    // west.
    ASSERT_TRUE(east.db.execute(QStringLiteral("update baseinfo set is_sc = true where id = 900")));
    for (Estate* each : {&east, &west}) {
        // Both estates upload their summaries, so the administrator sees SummaryMonths rows from
        // each.
        ASSERT_TRUE(GroupUpload::queueMonthlyUpload(each->db, Clock::today()));
        EXPECT_EQ(send(*each).left, 0);
    }
    Database admin;
    ASSERT_TRUE(admin.openPostgres(PostgresTarget::parse(wordsOf(roles.admin))));
    EXPECT_EQ(admin.scalar(QStringLiteral("select count(*) from summaries_by_estate")).toInt(), 2 * GroupUpload::SummaryMonths);
    EXPECT_EQ(admin.scalar(QStringLiteral("select rent from summaries_by_estate where estate_name = '东区' and month = '2024-03'")).toDouble(), 1000);
    EXPECT_GT(admin.scalar(QStringLiteral("select rent from summaries_by_estate where estate_name = '东区' and month = '2024-04'")).toDouble(), 0)
        << "this month's collection";
    // For April the summary of the small estate reports 3 units and 30 vacant days.
    EXPECT_EQ(admin.scalar(QStringLiteral("select units || '/' || vacant_days from summaries_by_estate where estate_name = '东区' and month = '2024-04'")).toString(),
              QStringLiteral("3/30"));
    EXPECT_EQ(west.server->db().scalar(QStringLiteral("select count(*) from contacts")).toInt(), 0);
    EXPECT_EQ(east.server->db().scalar(QStringLiteral("select tenant_name || ' ' || phone from contacts")).toString(), QStringLiteral("乙公司 139"));
}

TEST_F(GroupUploadTest, UploadsWaitWhileTheServerIsAwayAndEachArrivesOnce)
{
    ClockAsOf day(QDate(2024, 4, 20));
    SmallEstate estate(east.db);
    estate.build();
    // The relay forwards to the group's port, and the server is pointed at the relay. Stopping the
    // relay makes the server unreachable without changing the settings.
    TcpRelay relay(PostgresTarget::parse(m_words).port);
    GroupConfig config = east.config;
    config.words = withPort(config.words, relay.port());
    GroupServer server(config);
    relay.stop();

    listLocally(east.db, 5000, true);
    ASSERT_TRUE(GroupUpload::queueBlacklistEntry(east.db, 5000));
    ASSERT_TRUE(GroupUpload::queueAnnouncement(east.db, QStringLiteral("厂房招租"), QStringLiteral("B#202 空置"), QDate(2024, 6, 30)));
    ASSERT_TRUE(GroupUpload::queueMonthlyUpload(east.db, Clock::today()));
    const int queued = GroupOutbox::waiting(east.db);
    // While the relay is down, nothing is sent, every queued item stays waiting, and send reports
    // an error.
    GroupOutbox::Flushed away = GroupUpload::send(east.db, server, Phone);
    EXPECT_EQ(away.sent, 0);
    EXPECT_EQ(away.left, queued);
    EXPECT_FALSE(away.error.isEmpty());

    relay.start();
    EXPECT_EQ(GroupUpload::send(east.db, server, Phone).sent, queued);
    EXPECT_EQ(GroupOutbox::waiting(east.db), 0);
    const QString arrived = QStringLiteral("select (select count(*) from receipts) || ' ' || (select count(*) from blacklist) || ' ' || "
                                           "(select count(*) from announcements) || ' ' || (select count(*) from summaries) || ' ' || "
                                           "(select max(uploaded) from summaries)");
    const QString once = owner.scalar(arrived).toString();
    // One receipt arrives for each queued item, with one blacklist entry, one announcement and
    // SummaryMonths summaries. The latest upload time is part of the text, so a second application
    // would change it.
    EXPECT_TRUE(once.startsWith(QStringLiteral("%1 1 1 %2 ").arg(queued).arg(GroupUpload::SummaryMonths))) << once.toStdString();

    // Every answer lost on the way back: the estate sends it all again and the group applies none twice.
    ASSERT_TRUE(east.db.execute(QStringLiteral("update group_outbox set sent = null")));
    EXPECT_EQ(GroupUpload::send(east.db, server, Phone).left, 0);
    EXPECT_EQ(owner.scalar(arrived).toString(), once);
}

// As every search of the program, whatever the case of the letters.
TEST_F(GroupUploadTest, EveryEstateFindsTheListingsByEstateUnitOrType)
{
    ClockAsOf day(QDate(2024, 4, 20));
    SmallEstate estate(east.db);
    estate.build();
    ASSERT_TRUE(GroupUpload::noteVacancies(east.db));
    ASSERT_EQ(send(east).left, 0);
    ASSERT_TRUE(west.server->reach());
    const auto found = [this](const QString& search) {
        CellTable rows;
        QStringList columns;
        EXPECT_TRUE(west.server->db().fetch(GroupBoard::listings(search), rows, &columns));
        return rows.rowCount();
    };
    // An empty search finds everything, and a lowercase unit or a prefix still matches. Another
    // estate's name finds nothing, and a lone % is not taken as a wildcard.
    for (const auto& [search, rows] : {std::pair{QString(), 1}, std::pair{QStringLiteral("东区"), 1}, std::pair{QStringLiteral("b#202"), 1},
                                       std::pair{QStringLiteral("B#20"), 1}, std::pair{QStringLiteral("西区"), 0}, std::pair{QStringLiteral("%"), 0}})
        EXPECT_EQ(found(search), rows) << search.toStdString();
}
