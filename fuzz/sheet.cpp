// One target per sheet format: FUZZ_SUFFIX names the file's suffix, which chooses the reader.
#include "FuzzInput.h"
#include "framework/SheetReader.h"

#ifdef LUMINGLU_XLS_READER
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SheetReader::setXlsReader(QStringLiteral(LUMINGLU_XLS_READER));
    return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto rows = SheetReader::read(inputFile(data, size, FUZZ_SUFFIX));
    if (rows.ok())
        for (const QStringList& row : rows.value())
            (void)row.size();
    return 0;
}
