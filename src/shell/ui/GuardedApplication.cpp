/*
 * Wraps every event delivery so an exception escaping a handler is logged, shown to the user and
 * swallowed, with the event reported as unhandled.
 */
#include "shell/ui/GuardedApplication.h"

#include "framework/AppLog.h"
#include "framework/Messages.h"

#include <exception>
#include <new>

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    QString what;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        what = QStringLiteral("内存不足，刚才的操作没有完成。");
    } catch (const std::exception& error) {
        what = QStringLiteral("程序内部错误，刚才的操作没有完成：") + QString::fromLocal8Bit(error.what());
    } catch (...) {
        what = QStringLiteral("程序内部错误，刚才的操作没有完成。");
    }
    AppLog::AppendLog(what);
    Messages::current().warn(what);
    return false;
}
