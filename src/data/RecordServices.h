#pragma once

#include "data/SqlStatement.h"
#include "framework/Result.h"

#include <QStringList>

class Database;
class Dataset;
class Transaction;

// The record services windows share: input checks, posting, deleting. Each reports what went
// wrong in its result; the window shows it.

// An empty text counts as 0. Otherwise "输入不正确,请输入数值型!" when the text is not a decimal number.
Status CheckNumber(const QString& text);
// label + "不能为空!" when the value is blank.
Status CheckRequired(const QString& value, const QString& label);
// CheckRequired for each pair in order; stops at the first failure.
Status CheckRequiredAll(const QStringList& values, const QStringList& labels);

// Year, month and day parts as the month and day keys need them ("12" → "2012", "3" → "03").
// With wholeDate the text is a date "y-m-d" and the result its eight digits.
QString NormalizeDatePart(int partIndex, const QString& text, bool wholeDate);

// Reads the list again and stays on the row it was on, so the next action acts on the record the clerk chose.
Status ReopenQuery(Dataset& dataset);
// Posts the current row; a refusal by the database is reported and the row stays in its state.
Status PostRow(Dataset& dataset);
Status PostAndReopen(Dataset& dataset);
// Posts the current row as the last step of an open transaction and commits; `failed` and the reason
// when either fails (after a failed commit the row is read again as the database holds it).
Status PostAndCommit(Dataset& dataset, Transaction& transaction, const QString& failed);
// Asks "是否要删除该" + noun; on Yes deletes the current row. Ok when a row was deleted.
Status ConfirmDelete(Dataset& dataset, const QString& noun, const Confirm& confirm, const QString& operatorName);
// "delete from <table> <condition>", the condition with its own parameters.
bool DeleteWhere(Database& db, const QString& table, const SqlStatement& condition);
