/*
 * Turns fuzzer input into what the readers take: a file on disk for readers that open by name, or
 * a QByteArray for those that parse bytes. The file path is fixed once per process, so each run
 * overwrites the same file.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

// The fuzzer's bytes as a file the readers open by name (in memory-backed /dev/shm when there is one).
inline QString inputFile(const uint8_t* data, size_t size, const char* suffix)
{
    // Built on the first call only, so later calls keep that call's suffix; the process id keeps
    // parallel fuzzing processes from sharing one file.
    static const QString path = QStringLiteral("%1/luminglu-fuzz-%2.%3")
                                    .arg(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm")
                                                                                     : QStringLiteral("/tmp"))
                                    .arg(::getpid())
                                    .arg(QString::fromLatin1(suffix));
    QFile file(path);
    // Truncate drops any longer previous input; if the open fails nothing is written and the path
    // is still returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

inline QByteArray inputBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
