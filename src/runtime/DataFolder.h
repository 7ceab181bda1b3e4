#pragma once

#include <QString>

// The estate's data folder: the database, the two ini files, report templates, photos and the
// daily log. Chosen by --home, else $LUMINGLU_HOME, else $XDG_DATA_HOME/luminglu.
namespace DataFolder {

QString resolve(const QString& homeArgument);
// Creates the folder and whatever of its parts is missing; never overwrites a file that exists.
// Returns the folder ending with '/', or "" (with the reason in *error) when it cannot be made.
QString prepare(const QString& folder, QString* error);

// Where the remembered login name and SMS account values live: the user's configuration folder.
QString formStateFile();
QString smsAccountFile();

QString defaultLoginIni();
QString defaultFieldsIni();

} // namespace DataFolder
