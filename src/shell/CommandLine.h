#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

// The program's command line: its options with a line of help each, in Chinese and in English.
namespace CommandLine {

struct Option {
    QString name;
    QString valueName; // "" for a switch
    QString chinese;
    QString english;
    QCommandLineOption option() const;
};

const QList<Option>& options();
// The option of this name (without the dashes).
QCommandLineOption option(const QString& name);

enum class Request { Run, Help, Version, Refused };
struct Reading {
    Request request = Request::Run;
    QString error; // why the line was refused
};
// What the line asks for; an option the program does not know refuses it, said in Chinese or English.
Reading read(const QStringList& arguments, bool chinese);

// "luminglu 1.0.0"
QString versionText();
// The usage and one line per option, in Chinese or in English.
QString help(bool chinese);

} // namespace CommandLine
