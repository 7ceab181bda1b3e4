#pragma once

#include "data/Operator.h"
#include "framework/Result.h"

#include <QString>

#include <functional>

class Database;
class Dataset;

// Editing and deleting records of money already taken (collected bills, check-outs, supplementary
// payments): a record locked by another operator is refused, a record whose amount another
// workstation changed since it was read is left alone, and each saved correction or deletion writes
// its operation-log row in the same transaction as the change.
namespace AuditedChanges {

// Each of them needs the 费用纠正 permission of `who`, whose name the log rows carry.
Status edit(Dataset& records, const Operator& who);
// What else a correction changes, written in its transaction before the record itself (which is
// then still stored as it was); a failure leaves everything unchanged.
using Alongside = std::function<Status(Database&)>;

// The amount in words (dxze) follows `amountColumn`; the record and its log row are saved together.
Status save(Dataset& records, const Operator& who, const QString& amountColumn, const Alongside& alongside = {});
// The unit and tenant of the current record, as a question about it names them: "B#202〈甲公司〉".
QString whose(const Dataset& records);
// The question asked before a correction of the current record is saved.
QString correctionQuestion(const Dataset& records);

// Asks `question`, naming the record's unit and tenant; on Yes deletes the current record
// together with its log row, while its `amountColumn` is still as the screen shows it.
Status remove(Dataset& records, const Operator& who, const QString& amountColumn, const QString& question,
              const Confirm& confirm);

} // namespace AuditedChanges
