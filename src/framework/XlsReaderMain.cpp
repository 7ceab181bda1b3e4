// Reads the first sheet of a legacy .xls workbook and writes its rows to standard output, for the
// program's sheet reader.
//
//   luminglu-xls FILE
#include "framework/XlsRows.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return XlsRows::Broken;
    return XlsRows::write(argv[1], STDOUT_FILENO);
}
