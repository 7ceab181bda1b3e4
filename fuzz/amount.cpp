/*
 * Feeds arbitrary UTF-8 text to AmountInWords and ignores the result.
 */
#include "FuzzInput.h"
#include "framework/AmountInWords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)AmountInWords(QString::fromUtf8(inputBytes(data, size)));
    return 0;
}
