/*
 * Keeps one table of command-line options, each with a value name and a help line in Chinese and
 * in English, and builds everything else from it: the Qt option objects, the parse of the
 * arguments and the help text. read registers every row plus bare -h and -v, parses, and reports
 * unknown options in the chosen language. help walks the same rows in the same order. So a row
 * added to options() is both accepted on the line and listed in the help.
 */
#include "shell/CommandLine.h"

#include <QCommandLineParser>

namespace CommandLine {

// An empty valueName gives a switch that takes no value. A non-empty one gives an option that
// QCommandLineParser expects to be followed by a value.
QCommandLineOption Option::option() const
{
    return valueName.isEmpty() ? QCommandLineOption(name, english) : QCommandLineOption(name, english, valueName);
}

const QList<Option>& options()
{
    // A function-local static, built on the first call and shared by option, read and help. Its
    // order is the order of the help listing. Each row reads name, value name, Chinese help line,
    // English help line.
    static const QList<Option> all{
        {QStringLiteral("home"), QStringLiteral("DIR"), QStringLiteral("数据目录（默认 ~/.local/share/luminglu）"),
         QStringLiteral("the data folder (default ~/.local/share/luminglu)")},
        {QStringLiteral("init"), {}, QStringLiteral("准备数据目录后退出"), QStringLiteral("prepare the data folder and exit")},
        {QStringLiteral("demo"), {}, QStringLiteral("在新的数据目录中生成演示数据（房间数 UNITS，默认500）后退出"),
         QStringLiteral("fill a new data folder with a demo estate (UNITS units, 500 by default) and exit")},
        {QStringLiteral("check-log"), {}, QStringLiteral("核对操作日志的日志链后退出：完整时退出码为0，否则为1"),
         QStringLiteral("check the chain of the operation log and exit: 0 when whole, 1 otherwise")},
        {QStringLiteral("copy-to-postgres"), {}, QStringLiteral("把数据目录中的fw.db复制到login.ini中database指定的PostgreSQL数据库后退出"),
         QStringLiteral("copy the folder's fw.db to the PostgreSQL database login.ini names and exit")},
        {QStringLiteral("group-init"), QStringLiteral("CONNINFO"), QStringLiteral("以数据库所有者身份准备联盟数据库后退出"),
         QStringLiteral("prepare a group's database as its owner and exit")},
        {QStringLiteral("group-add-estate"), QStringLiteral("NAME"),
         QStringLiteral("在--group-server指定的联盟数据库中加入园区，打印其login.ini设置后退出"),
         QStringLiteral("add an estate to the group database --group-server names, print its login.ini lines and exit")},
        {QStringLiteral("group-server"), QStringLiteral("CONNINFO"), QStringLiteral("联盟数据库（libpq连接参数，所有者身份）"),
         QStringLiteral("the group's database (libpq words, as its owner)")},
        {QStringLiteral("version"), {}, QStringLiteral("显示版本后退出"), QStringLiteral("show the version and exit")},
        {QStringLiteral("help"), {}, QStringLiteral("显示本帮助后退出"), QStringLiteral("show this help and exit")},
    };
    return all;
}

// A linear search by bare name, such as "home". A name not in the table still yields a plain
// switch of that name, with no description and no value.
QCommandLineOption option(const QString& name)
{
    for (const Option& each : options()) {
        if (each.name == name)
            return each.option();
    }
    return QCommandLineOption(name);
}

Reading read(const QStringList& arguments, bool chinese)
{
    // A fresh parser for each call, filled from the same table that help prints, so what is
    // accepted and what is listed cannot drift apart.
    QCommandLineParser parser;
    for (const Option& each : options())
        parser.addOption(each.option());
    // -h and -v as the short forms everyone types.
    parser.addOption(QCommandLineOption(QStringLiteral("h")));
    parser.addOption(QCommandLineOption(QStringLiteral("v")));
    // parse fails on an unknown option and also on a value option given without its value. Only
    // the first case fills unknownOptionNames; the second falls back to Qt's own errorText rather
    // than a text chosen by the chinese flag.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty())
            return {Request::Refused, parser.errorText()};
        return {Request::Refused, (chinese ? QStringLiteral("不认识的选项：") : QStringLiteral("Unknown option: ")) + unknown.join(QStringLiteral(", "))};
    }
    // Help is tested before version, so a line carrying both asks for help. Positional words such
    // as UNITS are not looked at here. A line with neither request yields the default Reading:
    // Request::Run with an empty error.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("h")))
        return {Request::Help, {}};
    if (parser.isSet(QStringLiteral("version")) || parser.isSet(QStringLiteral("v")))
        return {Request::Version, {}};
    return {};
}

// LUMINGLU_VERSION is joined to the prefix by literal concatenation, so it must be a string
// literal defined at build time.
QString versionText() { return QStringLiteral("luminglu " LUMINGLU_VERSION); }

QString help(bool chinese)
{
    QString text = chinese ? QStringLiteral("用法：luminglu [选项] [UNITS]\n鹿鸣庐(厂房版)：厂房园区的出租管理。\n\n选项：\n")
                           : QStringLiteral("Usage: luminglu [options] [UNITS]\n鹿鸣庐(厂房版): letting the units of a factory and workshop estate.\n\n"
                                            "Options:\n");
    for (const Option& each : options()) {
        // Each row is "--name VALUE" left-aligned in 28 characters (a negative field width pads on
        // the right), then the help line. For example, "--home DIR" is 10 characters and gets 18
        // spaces. A longer name is not cut.
        const QString name = QStringLiteral("--") + each.name + (each.valueName.isEmpty() ? QString() : QLatin1Char(' ') + each.valueName);
        text += QStringLiteral("  %1  %2\n").arg(name, -28).arg(chinese ? each.chinese : each.english);
    }
    return text;
}

} // namespace CommandLine
