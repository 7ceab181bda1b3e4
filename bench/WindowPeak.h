#pragma once

#include <QString>

// The bench binary started with this option, what to open and a data folder opens it there, as the
// program does after the login, prints the process's peak memory in MiB and ends. What to open:
// "register" (the unit register), "collection" (租户交钱 with both lists), "raw-collection" (a
// plain sqlite3 program holding the rows of both lists).
inline constexpr char PeakOption[] = "--peak";
int reportPeak(const QString& what, const QString& folder);

// The peak memory of a fresh process opening it on the folder; 0 when it failed.
double peakOfFreshProcess(const QString& what, const QString& folder);
