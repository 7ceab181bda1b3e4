#pragma once

#include "data/SqlStatement.h"
#include "framework/Result.h"

#include <QDate>

class Dataset;

// Marking office work done: a work request approved (kind 85 of baseinfo1) or a leader's task
// carried out (kind 87), and the mark taken back. Whatever was typed beside the mark is saved with it.
namespace WorkFlow {

struct Flow {
    int kind;
    QString nothingToMark;   // the list is empty when marking …
    QString nothingToUnmark; // … or unmarking
    QString marked;
    QString unmarked;
};

extern const Flow Approval;
extern const Flow Execution;

// What was typed beside the mark: who, when and the result.
struct Note {
    QString who;
    QDate when;
    QString result;
};

SqlStatement rows(const Flow& flow);
// Sets (or clears) the mark of the current row and saves it with the note; the notice says it is done.
Status mark(Dataset& rows, const Flow& flow, bool set, const Note& note);

} // namespace WorkFlow
