#include "FuzzInput.h"
#include "messaging/SmsMessage.h"

// Whatever the SMS gateway answers: judged and shown.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)SmsMessage::answerOf(inputBytes(data, size));
    return 0;
}
