#pragma once

#include "framework/Result.h"
#include "runtime/GroupOutbox.h"

#include <QDate>
#include <QString>

class Database;
class GroupServer;

// What the estate sends to its group: its published blacklist entries, its vacant units, its
// announcements, the monthly summaries of its books and the contact records of the tenants marked
// for it. Every upload goes through the estate's queue (GroupOutbox) and is sent when the server
// answers.
namespace GroupUpload {

// The kinds of job in the queue.
inline const QString BlacklistEntry = QStringLiteral("blacklist");
inline const QString Listings = QStringLiteral("listings");
inline const QString Announcement = QStringLiteral("announce");
inline const QString Withdrawal = QStringLiteral("withdraw");
inline const QString Summary = QStringLiteral("summary");
inline const QString Contacts = QStringLiteral("contacts");

// How many months back the summaries are sent, the current one included.
constexpr int SummaryMonths = 12;

// The kind-111 row as it now stands goes to the group: published, it is listed; otherwise (or gone)
// it is withdrawn.
bool queueBlacklistEntry(Database& local, qint64 entryId);
// A new announcement of the estate, or its withdrawal.
bool queueAnnouncement(Database& local, const QString& title, const QString& body, const QDate& validUntil);
bool queueWithdrawal(Database& local, const QString& entry);
// Queues a refresh of the estate's listings when its vacant units changed since the last one queued
// (a unit let or freed, its rent or area changed); false only when the estate could not be read.
bool noteVacancies(Database& local);
// The summaries of the last months and the contact records, as "数据上传" sends them.
bool queueMonthlyUpload(Database& local, const QDate& today);
// Whether the daily upload has not yet been queued today.
bool dailyUploadDue(Database& local);

// Sends what waits; `phone` is the estate's 联系电话 for its listings.
GroupOutbox::Flushed send(Database& local, GroupServer& group, const QString& phone);

// "数据上传": this month's and the earlier months' summaries, the contact records and the listings,
// sent now; what the server did not take waits in the queue.
Status uploadNow(Database& local, GroupServer& group, const QString& phone, const QDate& today);
// Between the clerk's steps: the listings queued when the vacant units changed, the daily upload
// queued when it is set and due, and what waits sent when the server answers (it is not tried
// again for a while after it did not).
void keepUp(Database& local, GroupServer& group, const QString& phone, const QDate& today);

} // namespace GroupUpload
