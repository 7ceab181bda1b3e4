#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

// A worker process started again and again and killed at a random moment of its work each time,
// as a workstation whose power fails: after each kill `afterKill` looks at what was left and says
// whether to go on. The kills go on past `kills` until `enoughWork` says the worker got far enough
// to have met every kind of its work (a slow machine, or one under the sanitizers, gets less done
// between two kills). The number of kills made within the time allowed.
inline int KillRepeatedly(const QString& program, const QStringList& arguments, int kills, quint32 seed, int shortestMs,
                          int spreadMs, const std::function<bool(int kill)>& afterKill,
                          const std::function<bool()>& enoughWork)
{
    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    int made = 0;
    while ((made < kills || !enoughWork()) && clock.elapsed() < 150000) {
        QProcess worker;
        worker.start(program, arguments);
        if (!worker.waitForStarted()) {
            ADD_FAILURE() << "the worker did not start: " << program.toStdString();
            return made;
        }
        QThread::msleep(static_cast<unsigned long>(shortestMs + random.bounded(spreadMs)));
        if (worker.state() != QProcess::Running) {
            ADD_FAILURE() << "the worker ended before it was killed: " << worker.readAllStandardError().toStdString();
            return made;
        }
        ::kill(static_cast<pid_t>(worker.processId()), SIGKILL);
        worker.waitForFinished();
        ++made;
        if (!afterKill(made))
            break;
    }
    return made;
}
