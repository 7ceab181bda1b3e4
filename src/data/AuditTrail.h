#pragma once

#include "data/Dataset.h"

#include <QDate>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

class Database;

// The operation log: every operation that takes, moves or corrects money, or changes who may do what,
// writes one row in the same transaction as the operation — operator, workstation, time, unit,
// tenant, amount and what was done in the office's words. Each row carries the SHA-256 of its
// content and of the row before it, and a one-row head (log_head) holds the last row's number and
// hash, so a row changed, deleted or moved later no longer fits the chain.
namespace AuditTrail {

// The kinds of operation, as the log window lists and filters them.
namespace Kind {
inline const QString Collection = QStringLiteral("收费");
inline const QString CheckIn = QStringLiteral("入住");
inline const QString CheckOut = QStringLiteral("退房");
inline const QString Supplementary = QStringLiteral("中途补交");
inline const QString RentRun = QStringLiteral("租金核算");
inline const QString Readings = QStringLiteral("抄表");
inline const QString LateFee = QStringLiteral("滞纳金");
inline const QString Correction = QStringLiteral("纠正");
inline const QString Deletion = QStringLiteral("删除");
inline const QString Lock = QStringLiteral("加锁解锁");
inline const QString Restore = QStringLiteral("数据恢复");
inline const QString Clearing = QStringLiteral("数据清理");
inline const QString Console = QStringLiteral("控制台修复");
inline const QString Settings = QStringLiteral("基本设置");
inline const QString Operators = QStringLiteral("操作员");
inline const QString Login = QStringLiteral("登录");
} // namespace Kind
QStringList kinds();

struct Entry {
    QString kind;
    QString text;     // what was done, in the office's words
    QString unit;     // room number, when the operation concerns one unit
    QString tenant;
    QVariant amount;  // the money the operation takes or moves, when it does
    QString table;    // the record the row is about, when there is one
    QVariant recordId;
};

// Appends a row to the chain; call it inside the operation's transaction. A clearing row starts a
// new chain.
bool append(Database& db, const QString& operatorName, const Entry& entry);

// A row for the changes of the current row of `record` (in edit state), the columns named as the
// office calls them; none when nothing changed.
bool recordCorrection(Database& db, const QString& operatorName, const Dataset& record);
// The changes of the current row of `record` (in edit state) in words: "公司名称 甲 → 乙；…".
QString changesOf(const Dataset& record);

// A row for the current row of `record` about to be deleted, with its amounts; `noun` names what it
// is when its table does not say ("订金").
bool recordDeletion(Database& db, const QString& operatorName, const Dataset& record, const QString& noun = {});

// The whole chain checked from its first row.
struct Verdict {
    int checked = 0;
    qint64 firstBadRow = 0;  // the log id of the first row that does not fit; 0 when all fit
    QString problem;         // why it does not fit, in words; empty when all fit
    bool intact() const { return problem.isEmpty(); }
    QString summary() const;
};
Verdict verify(Database& db);

// The log rows of the days from..to (operator and room number containing the texts, and of the kind
// when one is given), newest first.
SqlStatement entries(const QDate& from, const QDate& to, const QString& operatorName, const QString& unitCode,
                     const QString& kind = {});

// An amount as the log writes it: "1,125.00".
QString money(double amount);
// A unit and its tenant as the log names them: "A#101〈甲公司〉", or the unit alone.
QString whose(const QString& unit, const QString& tenant);

// The record a row is about as it is stored now, each column with its caption and value; empty when
// the row names no record or the record is gone.
QList<QPair<QString, QString>> recordOf(Database& db, const QString& table, const QVariant& id);

// The workstation's name as rows record it.
QString workstation();

// Creates the head of an empty log, or chains a log written before rows were chained.
bool chainExistingRows(Database& db);

} // namespace AuditTrail
