#include "FuzzInput.h"
#include "framework/SheetReader.h"

// Reads fuzzed bytes as an .xlsx sheet and walks every row when reading succeeds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto rows = SheetReader::read(inputFile(data, size, "xlsx"));
    if (rows.ok())
        for (const QStringList& row : rows.value())
            (void)row.size();
    return 0;
}
