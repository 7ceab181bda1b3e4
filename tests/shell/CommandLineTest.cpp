/*
 * Launches the built program as a separate process to check the first line it prints for
 * --version, --help and bad options in Chinese and English locales. It also checks that
 * CommandLine::help gives each option in CommandLine::options() its own line in both languages.
 */
#include "shell/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {
struct ProgramRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Clears LC_ALL, LC_MESSAGES and LANGUAGE so that LANG alone chooses the program's language. A run
// that has not finished within 30 seconds returns a default ProgramRun with exit code -1.
ProgramRun runProgram(const QStringList& arguments, const QString& language)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), language);
    program.setProcessEnvironment(environment);
    // LUMINGLU_PROGRAM is a string macro from the build naming the program to run.
    program.start(QStringLiteral(LUMINGLU_PROGRAM), arguments);
    if (!program.waitForFinished(30000))
        return {};
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(program.readAllStandardError())};
}

struct LineCase {
    const char* arguments;
    const char* language;
    int exitCode;
    const char* firstLineOfOutput; // of standard output, or of standard error when refused
};
} // namespace

TEST(CommandLineTest, TheProgramAnswersVersionHelpAndUnknownOptionsAtOnce)
{
    const LineCase cases[] = {
        {"--version", "C.UTF-8", 0, "luminglu " LUMINGLU_VERSION},
        {"-v", "zh_CN.UTF-8", 0, "luminglu " LUMINGLU_VERSION},
        {"--help", "zh_CN.UTF-8", 0, "用法：luminglu [选项] [UNITS]"},
        {"-h", "en_GB.UTF-8", 0, "Usage: luminglu [options] [UNITS]"},
        {"--bogus", "zh_CN.UTF-8", 2, "不认识的选项：bogus"},
        {"--home", "C.UTF-8", 2, "Missing value after '--home'."},
        {"--init --frobnicate", "C.UTF-8", 2, "Unknown option: frobnicate"},
    };
    for (const LineCase& c : cases) {
        // The arguments are split on spaces, so "--init --frobnicate" becomes two arguments.
        const ProgramRun run = runProgram(QString::fromLatin1(c.arguments).split(QLatin1Char(' ')), QString::fromLatin1(c.language));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        // Exit code 2 marks a refusal, whose text goes to standard error; the other cases print on
        // standard output.
        const QString shown = c.exitCode == 2 ? run.errors : run.output;
        EXPECT_EQ(shown.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.firstLineOfOutput)) << c.arguments;
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.errors.contains(QStringLiteral("--help"))) << "the help follows the refusal";
        }
    }
}

TEST(CommandLineTest, TheHelpGivesEveryOptionOneLineInEitherLanguage)
{
    for (const bool chinese : {true, false}) {
        const QStringList lines = CommandLine::help(chinese).split(QLatin1Char('\n'));
        for (const CommandLine::Option& option : CommandLine::options()) {
            const QString text = chinese ? option.chinese : option.english;
            const auto line = std::find_if(lines.cbegin(), lines.cend(), [&](const QString& l) {
                // A line matches when, after trimming, it starts with "--", the option name and a
                // space, and ends with that option's description in the chosen language.
                return l.trimmed().startsWith(QStringLiteral("--") + option.name + QLatin1Char(' ')) && l.endsWith(text);
            });
            EXPECT_NE(line, lines.cend()) << option.name.toStdString();
        }
    }
}
