#include "FuzzInput.h"
#include "premises/CardReader.h"

// Parses arbitrary bytes as a card holder's base message, then reads its native place and
// serializes it again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CardHolder holder = CardHolder::fromBaseMessage(inputBytes(data, size));
    (void)holder.nativePlace();
    (void)holder.toBaseMessage();
    return 0;
}
