#pragma once

#include "data/Operator.h"
#include "framework/Result.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>

class Database;

// Backups of the database file (fw.db) and restores from them. A backup is a complete, plain copy
// taken with SQLite's online backup (consistent while the program writes), written beside its
// name and verified before it takes the name. A restore accepts only a file that is a sound
// database of this program, keeps the current database as a dated safety copy, and replaces it
// in one rename.
namespace DatabaseBackup {

using Progress = std::function<void(int percent)>;

// Copies `databaseFile` to `target`, which must not exist yet. A database another connection keeps
// locked for `busyLimit` is not copied, and nothing of the copy is left.
Status backup(const QString& databaseFile, const QString& target, const Progress& progress = {},
              std::chrono::milliseconds busyLimit = std::chrono::seconds(30));

// Whether the file is a sound database of this program: an SQLite file that passes its integrity
// check and carries a schema version this program can read or upgrade.
Status verify(const QString& file);

// Replaces `databaseFile` with the chosen backup. `db` is closed just before the replacement; on a
// refusal nothing has changed and `db` stays open. Only `who` with the 控制台 permission restores;
// the restored data's operation log gets a row of the restore by them. Returns the safety copy's name.
Result<QString> restore(Database& db, const QString& databaseFile, const QString& chosen, const QDateTime& now, const Operator& who);

// Before an estate of an older schema (version `from`) is upgraded: a verified backup of it in
// `folder` (made when missing), named after the version and the time. The backup's name.
Result<QString> beforeUpgrade(const QString& databaseFile, const QString& folder, int from, const QDateTime& now);

// The name of the safety copy a restore at `now` keeps beside the database.
QString safetyCopyName(const QString& databaseFile, const QDateTime& now);

} // namespace DatabaseBackup
