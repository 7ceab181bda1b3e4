#include "FuzzInput.h"
#include "premises/IdNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Loads region codes from a fuzzed file and looks up two codes only when the load succeeds.
    RegionTable table;
    if (table.LoadRegionCodes(inputFile(data, size, "dat"))) {
        (void)table.RegionName(QStringLiteral("110105"));
        (void)table.RegionName(QStringLiteral("999999"));
    }
    return 0;
}
