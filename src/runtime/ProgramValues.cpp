/*
 * Returns one function-local static instance, built on the first call and shared by every caller.
 */
#include "runtime/ProgramValues.h"

ProgramValues& ProgramValues::current()
{
    static ProgramValues values;
    return values;
}
