/*
 * Starts a detached copy of this executable with the same arguments, then quits this run.
 */
#include "widgets/ProgramRestart.h"

#include <QApplication>
#include <QProcess>

void RestartProgram()
{
    // Drops arguments()[0], the program path, because startDetached takes the program separately.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    QApplication::quit();
}
