#include "FuzzInput.h"
#include "framework/IniFile.h"

// Reads a key from a fuzzed INI file, writes that key, then reads it again, so both the raw file
// and the rewritten one are parsed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = inputFile(data, size, "ini");
    (void)IniFile::ReadIni(path, QStringLiteral("login1"), QStringLiteral("ip"));
    (void)IniFile::WriteIni(path, QStringLiteral("login1"), QStringLiteral("ip"), QStringLiteral("服务器"));
    (void)IniFile::ReadIni(path, QStringLiteral("login1"), QStringLiteral("ip"));
    return 0;
}
