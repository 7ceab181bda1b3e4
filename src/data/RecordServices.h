#pragma once

#include "data/SqlStatement.h"

#include <QStringList>

class Database;
class Dataset;

// The record services windows share: input checks, posting, deleting. Every message goes through
// Messages.

// An empty text counts as 0. Otherwise shows "输入不正确,请输入数值型!" and returns false when the
// text is not a decimal number.
bool CheckNumber(const QString& text);
// Shows label + "不能为空!" and returns false when the value is blank.
bool CheckRequired(const QString& value, const QString& label);
// CheckRequired for each pair in order; stops at the first failure.
bool CheckRequiredAll(const QStringList& values, const QStringList& labels);

// Year, month and day parts as the month and day keys need them ("12" → "2012", "3" → "03").
// With wholeDate the text is a date "y-m-d" and the result its eight digits.
QString NormalizeDatePart(int partIndex, const QString& text, bool wholeDate);

bool ReopenQuery(Dataset& dataset);
// Posts the current row; a refusal by the database is shown and the row stays in its state.
bool PostRow(Dataset& dataset);
bool PostAndReopen(Dataset& dataset);
// Asks "是否要删除该" + noun; on Yes deletes the current row. True when a row was deleted.
bool ConfirmDelete(Dataset& dataset, const QString& noun);
// "delete from <table> <condition>", the condition with its own parameters.
bool DeleteWhere(Database& db, const QString& table, const SqlStatement& condition);
