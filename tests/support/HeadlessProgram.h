#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// Runs the program with the given arguments where no display is set, as a server's shell would.
struct HeadlessRun {
    int exitCode = -1;
    QString errors;
    QString output;
};

inline HeadlessRun RunWithoutDisplay(const QStringList& arguments)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMINGLU_PROGRAM), arguments);
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardError()), QString::fromUtf8(program.readAllStandardOutput())};
}
