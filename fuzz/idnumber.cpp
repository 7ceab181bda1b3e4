#include "FuzzInput.h"
#include "premises/IdNumber.h"

// Decodes arbitrary UTF-8 text as an ID number into a fresh TIDNumInfo.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TIDNumInfo info;
    (void)DecodeIdNumber(QString::fromUtf8(inputBytes(data, size)), &info);
    return 0;
}
