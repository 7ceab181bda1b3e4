#pragma once

#include "data/Operator.h"

#include <QString>

// The values the whole program shares for the run: where the data folder is, who is logged in
// and which module is being opened. The data module fills them; everything else reads them.
struct ProgramValues {
    QString AppDir; // the data folder, ending with '/'
    QString ComputerName;
    QString CurrentOperatorCode; // the code the operator logged in with
    Operator CurrentOperator;    // the name and the permissions of who is logged in
    int CurrentModuleCode = 0;
    int PreviousModuleCode = 0; // the code before the dispatch opened the current module
    QString CurrentModuleCaption;
    QString NoticeText; // printed on payment notices; set by the notice dialog, kept until changed

    static ProgramValues& current();
};
