#pragma once

#include <QString>

// The bench binary started with this option and a data folder opens the unit register there, as
// the program does after the login, prints the process's peak memory in MiB and ends.
inline constexpr char RegisterPeakOption[] = "--register-peak";
int reportRegisterPeak(const QString& folder);
